#pragma once
// The chips under the command line: one per slash command with its shortcut, and while the
// text holds "/new_note" a "Create Note" chip in place of the /new_note chip.
#include "models/Command.h"

#include <QList>
#include <QPair>
#include <QWidget>
#include <optional>

class CommandShortcutButton;
class CreateNoteInlineButton;
class QHBoxLayout;

class CommandShortcutsRow : public QWidget {
    Q_OBJECT
public:
    explicit CommandShortcutsRow(QWidget *parent = nullptr);

    // The editor's whole text; the chips follow it at once.
    void setCurrentText(const QString &text);

    // Each command with its shortcut digit, in the order of Command::allCases().
    static QList<QPair<Command, int>> shortcutCommands();

Q_SIGNALS:
    void commandSelected(Command command);
    void createNote();

private:
    QWidget *makeCommandChip(Command command, int number);
    void showCreateNote(bool show);

    QHBoxLayout *m_layout;
    // Exactly one of them exists: the Create Note chip while the text holds /new_note,
    // the /new_note chip otherwise. Both take the first place.
    QWidget *m_firstChip = nullptr;
    bool m_showsCreateNote = false;
};
