// The timer of change scans: a regular tick asks only for the marked folders, a tick that comes late
// (the machine slept) and the slow safety net ask for the whole tree. The clock is the test's own.
#include "TestSupport.h"
#include "index/scan/VaultMonitor.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

class TestVaultMonitor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestSupport::prepareApplication(); }
    void asksForTheWholeTreeOnlyAfterALateTick();
    void asksForTheWholeTreeEveryTenMinutes();
    void watchesAFolderThatComesBack();
};

void TestVaultMonitor::asksForTheWholeTreeOnlyAfterALateTick()
{
    QTemporaryDir vault;
    std::chrono::milliseconds now {1h};
    VaultMonitor monitor;
    monitor.setClock([&now] { return now; });
    monitor.setIntervals(1h, 10ms);
    QSignalSpy ticks(&monitor, &VaultMonitor::periodicScanDue);
    QVERIFY(monitor.start(vault.path()));
    // What the next two ticks ask for once the clock has moved on by the step.
    const auto nextTwoTicks = [&](std::chrono::milliseconds step) {
        now += step;
        ticks.clear();
        [&] { QTRY_VERIFY(ticks.size() >= 2); }();
        if (ticks.size() < 2)
            return QList<bool> {};
        return QList<bool> {ticks.at(0).at(0).toBool(), ticks.at(1).at(0).toBool()};
    };

    // On time, or late by no more than the tolerance: the watcher's marks suffice.
    QCOMPARE(nextTwoTicks(10ms), (QList<bool> {false, false}));
    QCOMPARE(nextTwoTicks(10ms + VaultMonitor::lateTickTolerance), (QList<bool> {false, false}));
    // Later than that, as after a resume from suspend: the whole tree, once.
    QCOMPARE(nextTwoTicks(10ms + VaultMonitor::lateTickTolerance + 1ms), (QList<bool> {true, false}));
}

void TestVaultMonitor::asksForTheWholeTreeEveryTenMinutes()
{
    QTemporaryDir vault;
    std::chrono::milliseconds now {0};
    std::chrono::milliseconds started {0};
    VaultMonitor monitor;
    // Every reading of the clock is a tick on time, a second after the one before.
    monitor.setClock([&now] { return now += 1s; });
    monitor.setIntervals(1h, 1ms);
    QList<std::chrono::milliseconds> wholeTreeTicks;
    connect(&monitor, &VaultMonitor::periodicScanDue, this, [&](bool wholeTree) {
        if (wholeTree)
            wholeTreeTicks.append(now);
    });
    QVERIFY(monitor.start(vault.path()));
    started = now;

    QTRY_COMPARE_WITH_TIMEOUT(wholeTreeTicks.size(), 2, 30000);
    QCOMPARE((wholeTreeTicks.at(0) - started).count(), VaultMonitor::wholeTreeInterval.count());
    QCOMPARE((wholeTreeTicks.at(1) - wholeTreeTicks.at(0)).count(), VaultMonitor::wholeTreeInterval.count());
    monitor.stop();
}

void TestVaultMonitor::watchesAFolderThatComesBack()
{
    QTemporaryDir parent;
    const QString vault = parent.filePath(QStringLiteral("vault"));
    VaultMonitor monitor;
    monitor.setIntervals(1ms, 20ms);
    QSignalSpy ticks(&monitor, &VaultMonitor::periodicScanDue);
    QSignalSpy changes(&monitor, &VaultMonitor::folderScanDue);
    // Missing at the start: not watched, but the timer runs all the same.
    QVERIFY(!monitor.start(vault));
    QTRY_VERIFY(ticks.size() >= 2);

    // Made, deleted, and made again: after the next tick each new folder is watched.
    for (int round = 0; round < 2; ++round) {
        QDir(vault).removeRecursively();
        QVERIFY(QDir().mkpath(vault));
        // The tick may come before the watcher has heard of the deletion.
        ticks.clear();
        QTRY_VERIFY(ticks.size() >= 3);
        changes.clear();
        TestSupport::writeFile(vault, QStringLiteral("note %1.md").arg(round), "text");
        QTRY_VERIFY(!changes.isEmpty());
        QCOMPARE(changes.first().first().toString(), vault);
    }
}

QTEST_GUILESS_MAIN(TestVaultMonitor)
#include "tst_vaultmonitor.moc"
