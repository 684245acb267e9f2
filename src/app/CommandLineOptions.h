#pragma once
// The command line, read before any window system is opened so that --help, --version and
// the requests to a running instance work without a display. Qt's own options are left to Qt.
#include <QString>
#include <QStringList>

struct CommandLineOptions {
    enum class Action { run, help, version, invalid };

    Action action = Action::run;
    // Show or hide the window of the running instance (starting one if none runs).
    bool toggle = false;
    // Open the settings window of the running instance (starting one if none runs).
    bool settings = false;
    QString invalidArgument;

    static CommandLineOptions parse(const QStringList &arguments);
    static QString helpText();
    static QString versionText();
};
