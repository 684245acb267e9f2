#include "MirvaleApp.h"

#include "app/AppDelegate.h"
#include "app/TerminationSignals.h"
#include "platform/instance/SingleInstance.h"

#include <QApplication>
#include <cstdio>

namespace MirvaleApp {

namespace {

// A plain start while Mirvale runs shows or hides its window, like --toggle.
QList<SingleInstance::Request> requestsOf(const CommandLineOptions &options)
{
    QList<SingleInstance::Request> requests;
    if (options.toggle || !options.settings)
        requests << SingleInstance::Request::toggle;
    if (options.settings)
        requests << SingleInstance::Request::settings;
    return requests;
}

} // namespace

int run(const CommandLineOptions &options)
{
    SingleInstance instance(SingleInstance::defaultServerName());
    switch (instance.start(requestsOf(options))) {
    case SingleInstance::Role::secondary:
        return 0;
    case SingleInstance::Role::unreachable:
        std::fputs("Mirvale is already running but does not answer.\n", stderr);
        return 1;
    case SingleInstance::Role::primary:
        break;
    }

    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, qApp, &QCoreApplication::quit);

    AppDelegate delegate(AppEnvironment::shared());
    delegate.applicationDidFinishLaunching();
    QObject::connect(&instance, &SingleInstance::toggleRequested, &delegate, &AppDelegate::toggleFloatingWindow);
    QObject::connect(&instance, &SingleInstance::settingsRequested, &delegate, &AppDelegate::showSettings);
    if (options.toggle)
        delegate.toggleFloatingWindow();
    if (options.settings)
        delegate.showSettings();
    return QApplication::exec();
}

} // namespace MirvaleApp
