/*
 * Supplies the real windows: each factory builds a new widget per call and passes it no parent, so
 * the caller has to take care of its deletion.
 */
#include "AppWindowFactories.h"

#include "app/StatusIcon.h"
#include "views/command/window/FloatingWindow.h"
#include "views/onboarding/OnboardingView.h"
#include "views/settings/SimpleSettingsView.h"

AppWindowFactories AppWindowFactories::standard()
{
    return {
        [] { return static_cast<QWidget *>(new FloatingWindow()); },
        [](const QString &initialSelectedItem) -> QWidget * {
            return new SimpleSettingsView(SettingsWindowServices::shared(), initialSelectedItem);
        },
        []() -> QWidget * {
            auto *view = new OnboardingView(OnboardingServices::shared(StatusIcon::create()));
            // The view is its own window: completing the wizard closes it.
            QObject::connect(view, &OnboardingView::dismissRequested, view, &QWidget::close);
            // Closing also frees the view only because AppDelegate::presentWindow() sets
            // WA_DeleteOnClose on it.
            return view;
        },
    };
}
