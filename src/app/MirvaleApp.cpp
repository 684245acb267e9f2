#include "MirvaleApp.h"

#include "app/AppDelegate.h"
#include "app/TerminationSignals.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <cstdio>

namespace MirvaleApp {

int run(const CommandLineOptions &options)
{
    SingleInstance instance(SingleInstance::defaultServerName());
    switch (instance.start()) {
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
    if (options.toggle)
        delegate.toggleFloatingWindow();
    return QApplication::exec();
}

} // namespace MirvaleApp
