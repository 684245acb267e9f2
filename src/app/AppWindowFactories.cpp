#include "AppWindowFactories.h"

#include "views/command/FloatingWindow.h"
#include "views/settings/SimpleSettingsView.h"

AppWindowFactories AppWindowFactories::standard()
{
    return {
        [] { return static_cast<QWidget *>(new FloatingWindow()); },
        [](const QString &initialSelectedItem) -> QWidget * {
            return new SimpleSettingsView(SettingsWindowServices::shared(), initialSelectedItem);
        },
        // The onboarding window is not built yet.
        []() -> QWidget * { return nullptr; },
    };
}
