/*
 * Drives the hotkey manager from start-up to key press and checks what the fake monitor was asked
 * to watch, what was printed and how often the handler ran. Stored settings and the fake's
 * permission are set before the manager is built, because it acts on them while being constructed;
 * the clock and the fake can be changed afterwards. Handler calls and change signals arrive
 * through the event loop, so tests wait for them, and showing that a call does not come takes a
 * short wait too.
 */
#include "FakeHotkeyMonitor.h"
#include "StdoutCapture.h"
#include "TestSupport.h"
#include "platform/hotkey/GlobalHotkeyManager.h"
#include "services/SettingsService.h"
#include "services/ToastManager.h"

#include <QSignalSpy>
#include <QTest>

// The hotkey manager over a monitor the test drives and a clock the test sets.
class TestGlobalHotkeyManager : public QObject {
    Q_OBJECT

private:
    SettingsService m_settings;
    ToastManager m_toasts;
    // Borrowed: the manager owns the monitor, so this pointer dangles once the manager is gone and
    // is valid again after the next makeManager().
    FakeHotkeyMonitor *m_monitor = nullptr;
    double m_now = 1000.0;
    int m_presses = 0;

    std::unique_ptr<GlobalHotkeyManager> makeManager(bool trusted)
    {
        auto monitor = std::make_unique<FakeHotkeyMonitor>();
        monitor->trusted = trusted;
        // The raw pointer must be taken before the move empties the unique_ptr.
        m_monitor = monitor.get();
        auto manager
            = std::make_unique<GlobalHotkeyManager>(m_settings, m_toasts, std::move(monitor), [this] { return m_now; });
        manager->setHotkeyHandler([this] { ++m_presses; });
        return manager;
    }

private Q_SLOTS:
    void initTestCase() { TestSupport::prepareApplication(); }
    // Runs before each data row as well as each plain test, so no stored hotkey or toast carries
    // over into the next.
    void init()
    {
        TestSupport::clearSettings();
        m_toasts.dismiss();
        m_presses = 0;
        m_now = 1000.0;
    }

    void untrustedStartWatchesNothing()
    {
        StdoutCapture out;
        auto manager = makeManager(false);
        QVERIFY(!manager->isEnabled());
        QVERIFY(m_monitor->starts.isEmpty());
        // With nothing stored the defaults are logged: 1572864 is 0x180000, or 0x100000 + 0x80000.
        QCOMPARE(
            out.text(), QStringLiteral("[GlobalHotkeyManager] Loaded settings - keyCode: 11, modifiers: 1572864\n"));
    }

    void trustedStartWatchesTheStoredHotkey()
    {
        m_settings.setGlobalHotkeyCode(49);
        m_settings.setGlobalHotkeyModifiers(0x60000);
        StdoutCapture out;
        auto manager = makeManager(true);
        QVERIFY(manager->isEnabled());
        QCOMPARE(m_monitor->starts, (QList<std::pair<int, quint64>> {{49, 0x60000}}));
        QCOMPARE(out.text(),
            QStringLiteral("[GlobalHotkeyManager] Loaded settings - keyCode: 49, modifiers: 393216\n"
                           "[GlobalHotkeyManager] Keyboard access granted\n"
                           "[GlobalHotkeyManager] Global key monitoring started (keyDown)\n"));
    }

    void unusableStoredHotkeyLeavesTheDefaultInForce_data()
    {
        QTest::addColumn<int>("storedKeyCode");
        QTest::addColumn<qulonglong>("storedModifiers");
        QTest::addColumn<QString>("why");
        const QString noModifier = QString::fromLatin1(GlobalHotkeyManager::Texts::noModifier);
        // A value of 1 is not zero, so the default for an unset value does not step in; it holds
        // none of the modifier bits and is turned down. Shift alone is turned down as well.
        QTest::newRow("no modifier") << 11 << qulonglong(1) << noModifier;
        QTest::newRow("Shift only") << 11 << qulonglong(0x20000) << noModifier;
        QTest::newRow("no such key") << 200 << qulonglong(0x180000)
                                     << QStringLiteral("The stored hotkey's key (code 200) is not on this keyboard. "
                                                       "Ctrl+Alt+B serves until a new hotkey is recorded.");
    }

    void unusableStoredHotkeyLeavesTheDefaultInForce()
    {
        QFETCH(int, storedKeyCode);
        QFETCH(qulonglong, storedModifiers);
        QFETCH(QString, why);
        m_settings.setGlobalHotkeyCode(storedKeyCode);
        m_settings.setGlobalHotkeyModifiers(storedModifiers);
        StdoutCapture out;
        auto manager = makeManager(true);
        QCOMPARE(m_monitor->starts, (QList<std::pair<int, quint64>> {{11, 0x180000}}));
        QCOMPARE(manager->storedHotkeyProblem(), why);
        QCOMPARE(out.text().count(why), qsizetype(1));
        // A bare press of the stored key does nothing; the default works.
        m_monitor->press(storedKeyCode, storedModifiers & 0x1E0000);
        QTest::qWait(20);
        QCOMPARE(m_presses, 0);
        // The clock has not moved since the press before, so this one counts only because
        // unmatched presses leave the 0.1 s filter alone.
        m_monitor->press(11, 0x180000);
        QTRY_COMPARE(m_presses, 1);
        // The stored value stays until a new combination is recorded.
        QCOMPARE(m_settings.globalHotkeyCode(), storedKeyCode);
        QCOMPARE(m_settings.globalHotkeyModifiers(), storedModifiers);
        manager->updateHotkey(12, 0x100000);
        QCOMPARE(manager->storedHotkeyProblem(), QString());
        QCOMPARE(m_monitor->starts.last(), (std::pair<int, quint64>(12, 0x100000)));
    }

    void matchingPressCallsTheHandlerLater()
    {
        auto manager = makeManager(true);
        // Made after the manager so that the start-up lines stay out of the exact comparison
        // below.
        StdoutCapture out;
        m_monitor->press(11, 0x180000 | 0x10000);
        QCOMPARE(m_presses, 0); // never inside the monitor's report
        QTRY_COMPARE(m_presses, 1);
        // One second clears the 0.1 s filter, so the next two presses can fail only on the match:
        // 0x1A0000 adds Shift (0x20000), and key 9 is not key 11.
        m_now += 1;
        m_monitor->press(11, 0x1A0000);
        m_monitor->press(9, 0x180000);
        QTest::qWait(20);
        QCOMPARE(m_presses, 1);
        // Only matching presses leave a line; the keys themselves are never logged.
        QCOMPARE(out.text(), QStringLiteral("[GlobalHotkeyManager] Hotkey detected\n"));
    }

    void secondReportWithinADecisecondIsDropped_data()
    {
        QTest::addColumn<double>("gap");
        QTest::addColumn<int>("presses");
        QTest::newRow("same press reported twice") << 0.0 << 1;
        QTest::newRow("0.05 s later") << 0.05 << 1;
        QTest::newRow("exactly 0.1 s later") << 0.1 << 1;
        QTest::newRow("0.11 s later") << 0.11 << 2;
    }
    void secondReportWithinADecisecondIsDropped()
    {
        QFETCH(double, gap);
        QFETCH(int, presses);
        auto manager = makeManager(true);
        m_now = 10.0; // from 10.0, a gap of 0.1 stays at or below 0.1 in doubles
        m_monitor->press(11, 0x180000);
        // 10.0 + 0.1 - 10.0 comes out just under 0.1 in doubles, whereas from 1000.0 it would come
        // out just over, and the boundary row would count two presses.
        m_now = 10.0 + gap;
        m_monitor->press(11, 0x180000);
        QTRY_COMPARE(m_presses, presses);
        // For rows expecting one press the comparison above can pass before a surplus call
        // arrives; this wait lets it show.
        QTest::qWait(20);
        QCOMPARE(m_presses, presses);
    }

    // Presses come at 0, 0.06 and 0.12 s. The second is dropped, and the third counts since it is
    // 0.12 s after the first. Measured from the dropped one it would be 0.06 s, and the total
    // would stay at 1.
    void droppedReportsDoNotMoveTheReference()
    {
        auto manager = makeManager(true);
        m_monitor->press(11, 0x180000);
        m_now = 1000.06;
        m_monitor->press(11, 0x180000);
        m_now = 1000.12;
        m_monitor->press(11, 0x180000);
        QTRY_COMPARE(m_presses, 2);
    }

    void updateHotkeyWhileWatchingSwapsTheKeys()
    {
        auto manager = makeManager(true);
        QSignalSpy changed(manager.get(), &GlobalHotkeyManager::hotkeyChanged);
        manager->updateHotkey(18, 0x100000);
        QCOMPARE(changed.size(), 0);
        QVERIFY(changed.wait());
        QCOMPARE(m_settings.globalHotkeyCode(), 18);
        QCOMPARE(m_settings.globalHotkeyModifiers(), quint64(0x100000));
        QCOMPARE(m_monitor->stops, 1);
        QCOMPARE(m_monitor->starts.last(), (std::pair<int, quint64>(18, 0x100000)));
        m_monitor->press(11, 0x180000);
        // Without this step a wrongly accepted old combination would make the filter drop the new
        // one, and the count would still be 1.
        m_now += 1;
        m_monitor->press(18, 0x100000);
        QTRY_COMPARE(m_presses, 1);
    }

    void updateHotkeyWhileNotAllowedOnlyStoresIt()
    {
        auto manager = makeManager(false);
        QSignalSpy changed(manager.get(), &GlobalHotkeyManager::hotkeyChanged);
        manager->updateHotkey(45, 0x120000);
        QVERIFY(changed.wait());
        QCOMPARE(m_settings.globalHotkeyCode(), 45);
        QVERIFY(m_monitor->starts.isEmpty());
        QVERIFY(!manager->isEnabled());
    }

    void refusedHotkeyIsReportedNotAssumed()
    {
        auto manager = makeManager(true);
        m_monitor->refuseStart = true;
        StdoutCapture out;
        manager->updateHotkey(12, 0x100000);
        QVERIFY(!manager->isEnabled());
        QVERIFY(out.text().contains(QStringLiteral("[GlobalHotkeyManager] Failed to grab the hotkey\n")));
        QVERIFY(m_toasts.currentToast().has_value());
        QCOMPARE(m_toasts.currentToast()->type(), ToastType::warning);
        QCOMPARE(m_toasts.currentToast()->message(), QStringLiteral("Free the keys."));
    }

    // During a suspension the two states part: isEnabled() goes false as the keys are released,
    // while isActive() stays true. The second resume starts nothing, since no suspension is left
    // to end.
    void suspensionLetsGoOfTheHotkeyUntilResumed()
    {
        auto manager = makeManager(true);
        manager->suspendMonitoring();
        QCOMPARE(m_monitor->stops, 1);
        QVERIFY(!manager->isEnabled());
        QVERIFY(manager->isActive()); // the status row does not flicker during a recording
        manager->resumeMonitoring();
        QVERIFY(manager->isEnabled());
        QCOMPARE(m_monitor->starts, (QList<std::pair<int, quint64>> {{11, 0x180000}, {11, 0x180000}}));
        manager->resumeMonitoring();
        QCOMPARE(m_monitor->starts.size(), 2);
    }

    void resumeAfterAnotherProgramTookTheKeysIsNotActive()
    {
        auto manager = makeManager(true);
        manager->suspendMonitoring();
        // A refusal at resume ends the active state that the suspension had kept up.
        m_monitor->refuseStart = true;
        manager->resumeMonitoring();
        QVERIFY(!manager->isActive());
        QCOMPARE(manager->inactiveReason(), QStringLiteral("Not active: keys taken"));
    }

    void suspensionOfAnInactiveHotkeyGrabsNothingOnResume()
    {
        auto manager = makeManager(false);
        manager->suspendMonitoring();
        QVERIFY(!manager->isActive());
        // Permission that arrives during the suspension must not lead to a grab, because the
        // hotkey was not active when the suspension began.
        m_monitor->trusted = true;
        manager->resumeMonitoring();
        QVERIFY(m_monitor->starts.isEmpty());
    }

    void updateHotkeyEndsASuspensionWithTheNewKeys()
    {
        auto manager = makeManager(true);
        manager->suspendMonitoring();
        manager->updateHotkey(40, 0x120000);
        QVERIFY(!manager->isSuspended());
        QVERIFY(manager->isEnabled());
        QCOMPARE(m_monitor->starts.last(), (std::pair<int, quint64>(40, 0x120000)));
        // The update already ended the suspension, so this adds no third start to the two from
        // construction and update.
        manager->resumeMonitoring();
        QCOMPARE(m_monitor->starts.size(), 2);
    }

    void requestPollsUntilAllowed()
    {
        auto manager = makeManager(false);
        manager->requestAccessibilityPermissions();
        QCOMPARE(m_toasts.currentToast()->message(), QStringLiteral("Free the keys."));
        QVERIFY(manager->isPollingPermission());
        // The fake sends no signal about this change, so the manager finds out by asking
        // isTrusted() again. The 3 s limit below has to exceed its polling interval.
        m_monitor->trusted = true;
        QTRY_VERIFY_WITH_TIMEOUT(manager->isEnabled(), 3000);
        QVERIFY(!manager->isPollingPermission());
        QCOMPARE(m_toasts.currentToast()->type(), ToastType::success);
        QCOMPARE(m_toasts.currentToast()->message(),
            QStringLiteral("Keyboard access granted! Global hotkey is now active."));
    }
};

QTEST_GUILESS_MAIN(TestGlobalHotkeyManager)
#include "tst_globalhotkeymanager.moc"
