#pragma once
// How the application delegate gets each of its windows, one factory per window, so that a
// test can hand it light windows of its own.
#include <QString>
#include <functional>

class QWidget;

struct AppWindowFactories {
    std::function<QWidget *()> floatingWindow;
    // The root view of the settings window, starting on the sidebar item given; null while
    // there is no settings window to open.
    std::function<QWidget *(const QString &initialSelectedItem)> settingsView;
    // The root view of the onboarding window; null while there is none.
    std::function<QWidget *()> onboardingView;

    static AppWindowFactories standard();
};
