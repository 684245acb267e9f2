/*
 * Exercises the toast values and ToastManager, which holds at most one current toast and announces
 * changes through currentToastChanged. Showing a toast clears the old one, sets the new one and
 * starts a timer for it. When a timer runs out it removes the current toast only if that is the
 * toast it was started for, so the tests let timers overlap and measure when toasts leave. Real
 * timers are used with shortened durations, and the checks allow for late ones.
 */
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include "TestSupport.h"
#include "models/Toast.h"
#include "models/ToastColors.h"
#include "services/ToastManager.h"

namespace {

// Short stand-ins for the 1, 2 and 3 second steps of the real durations.
constexpr double unit = 0.1;
// The same step as unit, which is in seconds; the two have to be changed together.
constexpr std::chrono::milliseconds unitMs(100);
// How long a timer may be late on a busy machine before a test gives up on it.
constexpr int patienceMs = 60000;

// Gives a null string when no toast is shown, so it can be compared without checking first.
QString currentMessage(const ToastManager &manager)
{
    return manager.currentToast() ? manager.currentToast()->message() : QString();
}

} // namespace

class ToastManagerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void kindsDrawTheirSymbolsAndColours_data()
    {
        QTest::addColumn<ToastType>("type");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QColor>("color");
        QTest::newRow("success") << ToastType::success << "checkmark.circle.fill" << QColor(52, 199, 89);
        QTest::newRow("warning") << ToastType::warning << "exclamationmark.triangle.fill" << QColor(255, 59, 48);
        // Errors and warnings share one red, so only the symbol tells them apart.
        QTest::newRow("error") << ToastType::error << "xmark.circle.fill" << QColor(255, 59, 48);
    }
    void kindsDrawTheirSymbolsAndColours()
    {
        QFETCH(ToastType, type);
        QFETCH(QString, icon);
        QFETCH(QColor, color);
        QCOMPARE(iconOf(type), icon);
        QCOMPARE(colorOf(type), color);
        QCOMPARE(iconColorOf(type), QColor(Qt::white));
    }

    void toastsWithEqualArgumentsDiffer()
    {
        const Toast a(QStringLiteral("m"), ToastType::success, 2);
        const Toast b(QStringLiteral("m"), ToastType::success, 2);
        // A toast has an identity beyond its arguments, and a copy keeps it. Timers depend on this
        // to tell a newer toast with the same text from their own.
        QVERIFY(a != b);
        QCOMPARE(Toast(a), a);
    }

    void conveniencesUseTheirTextsAndDurations_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("message");
        QTest::addColumn<ToastType>("type");
        QTest::addColumn<double>("duration");
        QTest::newRow("obsidian error") << 0 << "Can't create a note: disk full" << ToastType::error << 3.0;
        QTest::newRow("folder not found") << 1 << "Can't find the folder: /v" << ToastType::error << 3.0;
        QTest::newRow("settings required")
            << 2 << "Set up this command first in the app settings" << ToastType::warning << 2.0;
        QTest::newRow("note created") << 3 << "Note created successfully!" << ToastType::success << 2.0;
        QTest::newRow("success default") << 4 << "ok" << ToastType::success << 2.0;
        QTest::newRow("warning default") << 5 << "careful" << ToastType::warning << 2.0;
        QTest::newRow("error default") << 6 << "bad" << ToastType::error << 3.0;
    }
    void conveniencesUseTheirTextsAndDurations()
    {
        QFETCH(int, method);
        QFETCH(QString, message);
        QFETCH(ToastType, type);
        QFETCH(double, duration);
        ToastManager manager;
        // The number in the data row selects the call. Cases 4 to 6 pass no duration, so the
        // expected 2 or 3 seconds are the defaults; cases 0 and 1 pass only the detail that is
        // built into the message.
        switch (method) {
        case 0:
            manager.showObsidianError(QStringLiteral("disk full"));
            break;
        case 1:
            manager.showFolderNotFound(QStringLiteral("/v"));
            break;
        case 2:
            manager.showSettingsRequired();
            break;
        case 3:
            manager.showObsidianSuccess();
            break;
        case 4:
            manager.showSuccess(message);
            break;
        case 5:
            manager.showWarning(message);
            break;
        default:
            manager.showError(message);
        }
        QVERIFY(manager.currentToast());
        QCOMPARE(manager.currentToast()->message(), message);
        QCOMPARE(manager.currentToast()->type(), type);
        QCOMPARE(manager.currentToast()->duration(), duration);
    }

    void showClearsThenSetsTheToast()
    {
        ToastManager manager;
        QList<std::optional<Toast>> seen;
        // Read through the property system while the signal is being emitted, so both the property
        // and the state at that moment are checked.
        connect(&manager, &ToastManager::currentToastChanged, this,
            [&] { seen.append(manager.property("currentToast").value<std::optional<Toast>>()); });
        manager.showSuccess(QStringLiteral("first"), 60);
        const Toast second(QStringLiteral("second"), ToastType::error, 60);
        manager.show(second);
        // Two changes for each show, one that clears and one that sets. The first show clears too,
        // although nothing was there yet. The 60 second durations keep the timers out of the
        // count.
        QCOMPARE(seen.size(), 4);
        QCOMPARE(seen.at(2), std::nullopt);
        QCOMPARE(seen.at(3), std::optional<Toast>(second));
    }

    void newerToastSurvivesTheOlderTimer()
    {
        ToastManager manager;
        QElapsedTimer clock;
        clock.start();
        // A starts at 0 and is due at 200 ms; B comes at about 100 ms and is due at about 400 ms.
        manager.showSuccess(QStringLiteral("A"), 2 * unit);
        QTest::qWait(int(unit * 1000));
        manager.showError(QStringLiteral("B"), 3 * unit);
        QCOMPARE(currentMessage(manager), QStringLiteral("B"));

        // Created after B is shown, so the one change it may count is B leaving.
        QSignalSpy changes(&manager, &ToastManager::currentToastChanged);
        QVERIFY(changes.wait(patienceMs));
        // A's timer fired at 2 units and left B alone; B leaves 3 units after it came.
        QCOMPARE(manager.currentToast(), std::nullopt);
        // If A's timer had removed B, the change would have come at about 200 ms. The bound is 395
        // ms, which leaves 5 ms for a timer that fires slightly early.
        QVERIFY2(clock.elapsed() >= qint64(4 * unit * 1000) - 5, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(changes.size(), 1);
    }

    void userDismissalLeavesNothingForTheTimer()
    {
        ToastManager manager;
        manager.showWarning(QStringLiteral("closed early"), unit);
        manager.dismiss();
        QCOMPARE(manager.currentToast(), std::nullopt);
        QSignalSpy changes(&manager, &ToastManager::currentToastChanged);
        manager.dismiss();
        // Dismissing with nothing on screen still emits once.
        QCOMPARE(changes.size(), 1);
        // Waits until the warning's own timer is over. The count staying at 1 shows that a timer
        // whose toast has gone emits nothing.
        TestSupport::waitPastTimers(unitMs);
        QCOMPARE(changes.size(), 1);
    }

    void sameToastShownTwiceLeavesWithTheFirstTimer()
    {
        ToastManager manager;
        const Toast toast(QStringLiteral("again"), ToastType::success, 8 * unit);
        QElapsedTimer clock;
        clock.start();
        manager.show(toast);
        QTest::qWait(int(4 * unit * 1000));
        // If the wait took longer than the toast's 800 ms, the overlap this test needs would not
        // exist, so it stops here.
        QVERIFY2(manager.currentToast(), "the first showing is still on screen");
        manager.show(toast);
        const qint64 shownAgain = clock.elapsed();
        qint64 left = -1;
        // Connected after the second show, so the clearing step inside that show is not mistaken
        // for the toast leaving. The -1 in left means it has not left yet.
        connect(&manager, &ToastManager::currentToastChanged, this, [&] {
            if (!manager.currentToast())
                left = clock.elapsed();
        });
        QTRY_VERIFY_WITH_TIMEOUT(left >= 0, patienceMs);
        // The second showing's own timer would fire 8 units after it at the earliest; the first
        // one's is due 4 units after it, however late the wait before it ended.
        QVERIFY2(left - shownAgain < qint64(8 * unit * 1000), qPrintable(QString::number(left - shownAgain)));
    }
};

// Timers need the event loop of a core application; QColor is a plain value and needs no display.
QTEST_GUILESS_MAIN(ToastManagerTest)
#include "tst_toastmanager.moc"
