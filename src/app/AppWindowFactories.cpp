#include "AppWindowFactories.h"

#include "views/command/FloatingWindow.h"

AppWindowFactories AppWindowFactories::standard()
{
    return {
        [] { return static_cast<QWidget *>(new FloatingWindow()); },
        // The settings and onboarding windows are not built yet.
        [](const QString &) -> QWidget * { return nullptr; },
        []() -> QWidget * { return nullptr; },
    };
}
