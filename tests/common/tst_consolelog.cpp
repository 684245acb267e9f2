// The "[Component] ..." lines on standard output, and the logging rules that silence them or
// turn on their debug level.
#include <QLoggingCategory>
#include <QTest>

#include "StdoutCapture.h"
#include "common/ConsoleLog.h"
#include "common/LoggingCategories.h"

// Compares the whole captured output with the expected text, so a missing newline or an additional
// line fails as well.
class ConsoleLogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Filter rules hold for the whole process. Clearing them after every row keeps one row's
    // silenced category from affecting the next.
    void cleanup() { QLoggingCategory::setFilterRules(QString()); }

    void linesFollowTheRules_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<bool>("debug");
        QTest::addColumn<QString>("expected");
        QTest::newRow("info by default") << QString() << false << "[AppDelegate] message\n";
        QTest::newRow("debug off by default") << QString() << true << "";
        QTest::newRow("debug turned on") << "org.mirvale.Mirvale.AppDelegate.debug=true" << true
                                         << "[AppDelegate] message\n";
        QTest::newRow("info turned off") << "org.mirvale.Mirvale.AppDelegate.info=false" << false << "";
        // Rules go by the full category name, so silencing TagIndex leaves the AppDelegate line
        // alone.
        QTest::newRow("another category turned off")
            << "org.mirvale.Mirvale.TagIndex.info=false" << false << "[AppDelegate] message\n";
    }
    void linesFollowTheRules()
    {
        QFETCH(QString, rules);
        QFETCH(bool, debug);
        QFETCH(QString, expected);
        // The rules must be in place before the line is written, as they decide then whether it is
        // printed.
        QLoggingCategory::setFilterRules(rules);
        StdoutCapture out;
        if (debug)
            ConsoleLog::debugLine(lcAppDelegate(), QStringLiteral("message"));
        else
            ConsoleLog::line(lcAppDelegate(), QStringLiteral("message"));
        QCOMPARE(out.text(), expected);
    }

    // The prefix is what follows the last dot of the category name, as
    // org.mirvale.Mirvale.AppDelegate gives [AppDelegate]. The ü shows that text outside ASCII
    // reaches the output unharmed.
    void componentIsTheLastPartOfTheCategoryName()
    {
        StdoutCapture out;
        ConsoleLog::line(lcSimpleObsidianSettingsView(), QStringLiteral("Zürich"));
        QCOMPARE(out.text(), QStringLiteral("[SimpleObsidianSettingsView] Zürich\n"));
    }
};

QTEST_GUILESS_MAIN(ConsoleLogTest)
#include "tst_consolelog.moc"
