// Every test program fails a test function on a warning it did not expect: the probe program,
// built like any test program, is run and its verdict on each kind of warning read.
#include <QProcess>
#include <QTest>

// Runs the probe program once and judges its printed log. initTestCase keeps the standard output
// in m_output, and each row of verdicts then searches it for the line Qt Test printed about one
// probe function, so all rows depend on that single run.
class TestUnexpectedWarnings : public QObject {
    Q_OBJECT

private:
    QString m_output;

private Q_SLOTS:
    void initTestCase()
    {
        QProcess probe;
        probe.start(QStringLiteral(MIRVALE_WARNING_PROBE), QStringList());
        QVERIFY(probe.waitForFinished(60000));
        m_output = QString::fromUtf8(probe.readAllStandardOutput());
        // Qt Test exits with the number of failures and counts data rows singly: warns,
        // connectsToNoSuchSignal, warnsFromAWorker and the two rows of warnsInEachRow make 5. This
        // must equal the number of rows marked true below.
        QCOMPARE(probe.exitCode(), 5);
    }

    void verdicts_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<bool>("fails");
        QTest::newRow("a warning") << "warns()" << true;
        QTest::newRow("an expected warning") << "warnsAsExpected()" << false;
        QTest::newRow("an allowed warning") << "warnsWhatIsNotOurs()" << false;
        QTest::newRow("a failed connect") << "connectsToNoSuchSignal()" << true;
        QTest::newRow("a worker thread's warning") << "warnsFromAWorker()" << true;
        QTest::newRow("first row") << "warnsInEachRow(first)" << true;
        QTest::newRow("second row") << "warnsInEachRow(second)" << true;
        QTest::newRow("debug and info lines") << "logsBelowWarnings()" << false;
    }

    void verdicts()
    {
        QFETCH(QString, function);
        QFETCH(bool, fails);
        const QString failure
            = QStringLiteral("FAIL!  : TestWarningProbe::%1 Received a warning that resulted in a failure")
                  .arg(function);
        const QString pass = QStringLiteral("PASS   : TestWarningProbe::%1").arg(function);
        QVERIFY2(m_output.contains(fails ? failure : pass), qPrintable(m_output));
        // The opposite verdict must be absent too, so a function reported both ways does not slip
        // through.
        QVERIFY2(!m_output.contains(fails ? pass : failure), qPrintable(m_output));
    }
};

QTEST_GUILESS_MAIN(TestUnexpectedWarnings)
#include "tst_unexpectedwarnings.moc"
