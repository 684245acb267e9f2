/*
 * Sorts the command line into Mirvale's own requests and options meant for Qt, without carrying
 * out any of them. One pass from left to right steps over Qt's options and collects the toggle and
 * settings flags, which may be combined. Help, version or an unknown argument ends the pass at
 * once, so the first of these decides the action.
 */
#include "CommandLineOptions.h"

#include <QSet>

namespace {

// The options that Qt's application objects read themselves (QGuiApplication, QApplication
// and the xcb plugin); Qt accepts them with one dash or two.
const QSet<QString> &qtOptionsWithValue()
{
    // Names stand here without dashes, because qtOptionName() strips them before the lookup. Each
    // one takes the following argument as its value.
    static const QSet<QString> options {QStringLiteral("platform"), QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"), QStringLiteral("plugin"), QStringLiteral("qwindowgeometry"),
        QStringLiteral("geometry"), QStringLiteral("qwindowtitle"), QStringLiteral("title"),
        QStringLiteral("qwindowicon"), QStringLiteral("icon"), QStringLiteral("session"), QStringLiteral("display"),
        QStringLiteral("name"), QStringLiteral("visual"), QStringLiteral("style"), QStringLiteral("stylesheet")};
    return options;
}

const QSet<QString> &qtFlags()
{
    static const QSet<QString> options {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
        QStringLiteral("testability"), QStringLiteral("sync"), QStringLiteral("nograb"), QStringLiteral("dograb")};
    return options;
}

// "-platform" and "--platform" give "platform"; anything else gives an empty name.
QString qtOptionName(const QString &argument)
{
    // Two dashes are tested first, since such an argument also starts with one: "--platform" would
    // otherwise become "-platform" and match nothing.
    if (argument.startsWith(QLatin1String("--")))
        return argument.mid(2);
    if (argument.startsWith(QLatin1Char('-')))
        return argument.mid(1);
    return {};
}

// Here the value sits in the same argument, as in "-style=fusion", so the argument after it must
// not be skipped.
bool isQtOptionWithInlineValue(const QString &name)
{
    return name.startsWith(QLatin1String("style=")) || name.startsWith(QLatin1String("stylesheet="))
        || name.startsWith(QLatin1String("qmljsdebugger="));
}

} // namespace

CommandLineOptions CommandLineOptions::parse(const QStringList &arguments)
{
    CommandLineOptions options;
    // Index 0 holds the program's name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // "--help --bogus" gives help, while "--bogus --help" is invalid.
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
        } else if (const QString name = qtOptionName(argument);
                   qtFlags().contains(name) || isQtOptionWithInlineValue(name)) {
            continue;
        } else if (qtOptionsWithValue().contains(name) && i + 1 < arguments.size()) {
            // Steps over the value: in "-platform offscreen --toggle" the index goes from 1 to 2
            // and the loop then reads "--toggle" at 3. A value option that comes last has nothing
            // to skip and falls through to invalid.
            ++i;
        } else {
            // Plain words end here too, as their option name is empty and in neither set.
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
                          "Qt's own options (-platform, -style, -display, ...) are passed to Qt.\n"
                          "Starting Mirvale while it runs also shows or hides its window.\n");
}

QString CommandLineOptions::versionText()
{
    // The version is joined to its neighbours at compile time, so MIRVALE_VERSION must be defined
    // as a quoted string literal.
    return QStringLiteral("Mirvale " MIRVALE_VERSION "\n");
}
