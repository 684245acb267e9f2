#pragma once
// Page 1 of the wizard: the application's icon and name and three features, the first of
// which names the hotkey as it is recorded.
#include "views/onboarding/StepPage.h"

#include <QIcon>
#include <QList>

class FeatureRow;

class WelcomeStep : public StepPage {
    Q_OBJECT
public:
    static constexpr int iconSize = 80;
    static constexpr int featureSpacing = 16;
    static constexpr int featuresTopPadding = 20;

    struct Texts {
        static constexpr char title[] = "Mirvale";
        static constexpr char subtitle[] = "Your companion for Obsidian note-taking";
        static constexpr char hotkeyTitle[] = "Global Hotkey";
        // Followed by the recorded hotkey.
        static constexpr char hotkeyDescription[] = "Quick access with ";
        static constexpr char searchTitle[] = "Fast Search";
        static constexpr char searchDescription[] = "Find notes instantly by name or tags";
        static constexpr char templatesTitle[] = "Templates";
        static constexpr char templatesDescription[] = "Create notes with customizable templates";
    };

    // hotkeyLabel: the recorded hotkey as the desktop writes key combinations ("Ctrl+Alt+B").
    WelcomeStep(const QIcon &appIcon, const QString &hotkeyLabel, QWidget *parent = nullptr);

    QList<FeatureRow *> featureRows() const { return m_featureRows; }

private:
    QList<FeatureRow *> m_featureRows;
};
