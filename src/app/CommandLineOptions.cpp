#include "CommandLineOptions.h"

CommandLineOptions CommandLineOptions::parse(const QStringList &arguments)
{
    CommandLineOptions options;
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.action = Action::help;
            return options;
        }
        if (argument == QLatin1String("--version") || argument == QLatin1String("-v")) {
            options.action = Action::version;
            return options;
        }
        if (argument == QLatin1String("--toggle")) {
            options.toggle = true;
        } else if (argument == QLatin1String("--settings")) {
            options.settings = true;
        } else {
            options.action = Action::invalid;
            options.invalidArgument = argument;
            return options;
        }
    }
    return options;
}

QString CommandLineOptions::helpText()
{
    return QStringLiteral("Usage: mirvale [--toggle] [--settings]\n"
                          "Fast capture and retrieval of notes in an Obsidian vault.\n"
                          "\n"
                          "  --toggle     show or hide the window of the running Mirvale (bind this\n"
                          "               to a key in your desktop's keyboard settings)\n"
                          "  --settings   open the settings window of the running Mirvale (the way\n"
                          "               in on a desktop without a tray)\n"
                          "  -h, --help   show this help\n"
                          "  -v, --version  show the version\n"
                          "\n"
                          "Starting Mirvale while it runs also shows or hides its window.\n");
}

QString CommandLineOptions::versionText()
{
    return QStringLiteral("Mirvale " MIRVALE_VERSION "\n");
}
