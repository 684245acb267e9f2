/*
 * Declares a page whose sizes and wording are public constants, so code outside the class can
 * refer to the same values the constructor uses.
 */
#pragma once
// Page 5 of the wizard: the three commands with their shortcuts, and how to see them all.
#include "views/onboarding/StepPage.h"

#include <QList>

class CommandRow;

class CommandsStep : public StepPage {
    Q_OBJECT
public:
    static constexpr int iconSize = 60;
    static constexpr int rowSpacing = 16;
    static constexpr int cardPadding = 16;
    static constexpr int cardRadius = 8;

    // Plain char arrays can be compile-time constants, which QString cannot; the constructor
    // converts them with fromUtf8().
    struct Texts {
        static constexpr char title[] = "Quick Commands";
        static constexpr char subtitle[] = "Use these commands to supercharge your workflow";
        static constexpr char newNote[] = "Create a new note in your vault from anywhere";
        static constexpr char searchNotes[] = "Search notes by name or #tags";
        static constexpr char recent[] = "Fast check recent notes";
        static constexpr char allCommands[] = "Type / to see all available commands";
    };

    explicit CommandsStep(QWidget *parent = nullptr);

    QList<CommandRow *> commandRows() const { return m_commandRows; }

private:
    // Pointers for lookup only: the rows are children of the card, which deletes them.
    QList<CommandRow *> m_commandRows;
};
