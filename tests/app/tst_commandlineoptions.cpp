/*
 * Runs CommandLineOptions::parse over a table of argument lists and compares the action, the two
 * flags and the argument named as invalid. Each row fills all five columns, which the test
 * function fetches by name, so a new column needs a value in every row. No GUI application is
 * made.
 */
#include "app/CommandLineOptions.h"

#include <QTest>

// Registers the enum with Qt's meta-type system, through which the table stores the action column
// and QFETCH reads it back.
Q_DECLARE_METATYPE(CommandLineOptions::Action)

// The command line as main() reads it before any display is opened: Mirvale's own requests,
// Qt's options left for Qt, and anything else refused with the argument named.
class TestCommandLineOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        using Action = CommandLineOptions::Action;
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<bool>("settings");
        QTest::addColumn<QString>("invalid");
        QTest::newRow("plain start") << QStringList() << Action::run << false << false << QString();
        QTest::newRow("toggle") << QStringList {"--toggle"} << Action::run << true << false << QString();
        QTest::newRow("Qt's platform") << QStringList {"-platform", "offscreen"} << Action::run << false << false
                                       << QString();
        QTest::newRow("Qt's options with two dashes")
            << QStringList {"--platform", "xcb", "--display", ":1", "--settings"} << Action::run << false << true
            << QString();
        // -qwindowtitle takes the next argument as its value, so --help is a window title here and
        // the action stays run.
        QTest::newRow("toggle among Qt's options")
            << QStringList {"-style", "Fusion", "--toggle", "-reverse", "-style=Fusion", "-qwindowtitle", "--help"}
            << Action::run << true << false << QString();
        QTest::newRow("version after Qt's option")
            << QStringList {"-platform", "offscreen", "--version"} << Action::version << false << false << QString();
        QTest::newRow("unknown option") << QStringList {"--togle"} << Action::invalid << false << false << "--togle";
        // The flag read before the failure is kept: toggle is true although the action is invalid.
        QTest::newRow("Qt's option without its value")
            << QStringList {"--toggle", "-platform"} << Action::invalid << true << false << "-platform";
        // The same word passes above as the value of -platform; with no option before it, it is
        // refused.
        QTest::newRow("a bare word") << QStringList {"offscreen"} << Action::invalid << false << false << "offscreen";
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLineOptions::Action, action);
        QFETCH(bool, toggle);
        QFETCH(bool, settings);
        QFETCH(QString, invalid);
        // The first entry stands for the program's name and is not judged as an argument.
        const CommandLineOptions options = CommandLineOptions::parse(QStringList {"mirvale"} + arguments);
        QCOMPARE(options.action, action);
        QCOMPARE(options.toggle, toggle);
        QCOMPARE(options.settings, settings);
        QCOMPARE(options.invalidArgument, invalid);
    }
};

QTEST_GUILESS_MAIN(TestCommandLineOptions)
#include "tst_commandlineoptions.moc"
