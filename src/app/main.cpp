/*
 * Runs the program in stages, each of which can end it early: options that need only text output,
 * then the claim to be the single instance, then the application itself. The exit code is 0 for
 * help, version or a request handed over, 1 when the running instance does not answer, 2 for an
 * unknown option, and otherwise that of the event loop.
 */
#include "app/CommandLineOptions.h"
#include "app/MirvaleApp.h"
#include "common/AppIdentity.h"
#include "common/WorkerThreadLimit.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLineOptions options = CommandLineOptions::parse(arguments);
    switch (options.action) {
    case CommandLineOptions::Action::help:
        std::fputs(qPrintable(CommandLineOptions::helpText()), stdout);
        return 0;
    case CommandLineOptions::Action::version:
        std::fputs(qPrintable(CommandLineOptions::versionText()), stdout);
        return 0;
    case CommandLineOptions::Action::invalid:
        std::fprintf(stderr, "mirvale: unknown option %s\n%s", qPrintable(options.invalidArgument),
            qPrintable(CommandLineOptions::helpText()));
        return 2;
    case CommandLineOptions::Action::run:
        break;
    }
    // Declared before the QApplication, so it is destroyed after it and keeps the claim while the
    // program runs.
    SingleInstance instance(SingleInstance::defaultServerName());
    if (const std::optional<int> exitCode = MirvaleApp::claimInstance(instance, options))
        return *exitCode;

    QApplication::setOrganizationName(QString::fromLatin1(AppIdentity::organizationName));
    QApplication::setApplicationName(QString::fromLatin1(AppIdentity::applicationName));
    QApplication::setApplicationVersion(QStringLiteral(MIRVALE_VERSION));
    QApplication::setDesktopFileName(QString::fromLatin1(AppIdentity::reverseDnsName));
    QApplication app(argc, argv);
    WorkerThreadLimit::applyFromEnvironment();
    // Closing or hiding the last window must not end the event loop, since the hotkey and the
    // status item still have to bring a window back.
    app.setQuitOnLastWindowClosed(false);
    return MirvaleApp::run(options, instance);
}
