// A test program whose functions warn in each way a test can: run by tst_unexpectedwarnings,
// which reads what Qt Test made of each warning.
#include <QObject>
#include <QTest>
#include <thread>

class TestWarningProbe : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void warns() { qWarning("A warning nobody expects"); }

    void warnsAsExpected()
    {
        QTest::ignoreMessage(QtWarningMsg, "An expected warning");
        qWarning("An expected warning");
    }

    void warnsWhatIsNotOurs() { qWarning("This plugin does not support raise()"); }

    void connectsToNoSuchSignal()
    {
        QObject sender;
        QObject::connect(&sender, SIGNAL(noSuchSignal()), &sender, SLOT(deleteLater()));
    }

    void warnsFromAWorker()
    {
        std::thread worker([] { qWarning("A worker's warning"); });
        worker.join();
    }

    void warnsInEachRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("first") << 1;
        QTest::newRow("second") << 2;
    }

    void warnsInEachRow() { qWarning("A warning in a row"); }

    void logsBelowWarnings()
    {
        qDebug("debug");
        qInfo("info");
    }
};

QTEST_GUILESS_MAIN(TestWarningProbe)
#include "WarningProbe.moc"
