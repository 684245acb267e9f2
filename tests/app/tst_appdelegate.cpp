/*
 * Runs the application delegate against a fixture that plays its environment: settings, toasts and
 * the hub are the real classes, windows are plain widgets, and global hotkey presses come from a
 * fake monitor. makeDelegate() hands these over, with callbacks that record which tabs, builds and
 * onboarding views were asked for; init() clears the records before each test or data row. The
 * delegate does much of its work in a later turn of the event loop, so tests wait with QTRY macros
 * or process events before checking.
 */
#include "FakeHotkeyMonitor.h"
#include "TestSupport.h"
#include "app/AppDelegate.h"
#include "app/StatusItem.h"
#include "app/ToastRouter.h"
#include "platform/hotkey/GlobalHotkeyManager.h"
#include "platform/notification/DesktopNotifier.h"
#include "platform/update/UpdateManager.h"
#include "services/NotificationHub.h"
#include "services/SettingsService.h"
#include "services/ToastManager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

class RecordingNotifier : public DesktopNotifier {
public:
    QStringList messages;
    void notify(const Toast &toast) override { messages.append(toast.message()); }
};

} // namespace

// The start-up sequence, the toggling of the floating window, the local key monitor and the
// windows of the application delegate, with light windows and a hotkey monitor the test drives.
class TestAppDelegate : public QObject {
    Q_OBJECT

private:
    SettingsService m_settings;
    ToastManager m_toasts;
    NotificationHub m_hub;
    std::unique_ptr<UpdateManager> m_updates;
    std::unique_ptr<GlobalHotkeyManager> m_hotkeys;
    // Borrowed from the manager in m_hotkeys: set when the delegate first asks for the manager,
    // and valid until init() resets it.
    FakeHotkeyMonitor *m_monitor = nullptr;
    bool m_trusted = true;
    QStringList m_builds;
    QStringList m_settingsTabs;
    int m_onboardingViews = 0;

    std::unique_ptr<AppDelegate> makeDelegate()
    {
        AppWindowFactories windows {
            [] {
                // Borderless like the real one, so that its frame is its content.
                auto *window = new QWidget(nullptr, Qt::FramelessWindowHint);
                window->setWindowTitle(QStringLiteral("Mirvale"));
                return window;
            },
            [this](const QString &tab) {
                m_settingsTabs.append(tab);
                return new QWidget();
            },
            [this] {
                ++m_onboardingViews;
                return new QWidget();
            },
        };
        AppEnvironment environment {
            m_settings,
            m_toasts,
            m_hub,
            [this]() -> GlobalHotkeyManager & {
                // Made on the first request and then reused, so that m_monitor stays the one the
                // delegate listens to. m_trusted is read at that moment, so a test has to set it
                // before it makes the delegate.
                if (!m_hotkeys) {
                    auto monitor = std::make_unique<FakeHotkeyMonitor>();
                    monitor->trusted = m_trusted;
                    m_monitor = monitor.get();
                    m_hotkeys = std::make_unique<GlobalHotkeyManager>(m_settings, m_toasts, std::move(monitor));
                }
                return *m_hotkeys;
            },
            [] {},
            [this](const QString &path) { m_builds.append(path); },
            [this]() -> UpdateManager & { return *m_updates; },
            windows,
            false,
        };
        return std::make_unique<AppDelegate>(environment);
    }

    // Leaves the window shown and, where the window system grants it, active; callers that depend
    // on the focus verify isActiveWindow() before they send keys.
    std::unique_ptr<AppDelegate> launchedWithVisibleWindow()
    {
        auto delegate = makeDelegate();
        delegate->applicationDidFinishLaunching();
        delegate->toggleFloatingWindow();
        // The caller checks the outcome; a helper cannot fail the test itself.
        [[maybe_unused]] const bool active
            = QTest::qWaitFor([&] { return delegate->floatingWindow()->isActiveWindow(); });
        return delegate;
    }

    // Where a window of 860 by 600 stands when centred: in an available area of 1920 by 1040 at
    // the origin, x is (1920 - 860) / 2 = 530 and y is (1040 - 600) / 2 = 220.
    QPoint centreOfScreen() const
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        return {area.x() + (area.width() - 860) / 2, area.y() + (area.height() - 600) / 2};
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::prepareApplication();
        m_updates = std::make_unique<UpdateManager>(m_toasts);
    }
    // Runs before each test and each data row. Dropping the hotkey manager makes the next delegate
    // get a fresh one, built on cleared settings and the current m_trusted; the former delegate is
    // already gone, since each test holds its own in a local variable.
    void init()
    {
        TestSupport::clearSettings();
        m_toasts.dismiss();
        m_hotkeys.reset();
        m_trusted = true;
        m_builds.clear();
        m_settingsTabs.clear();
        m_onboardingViews = 0;
    }

    // Each row gives what is stored and whether the monitor is trusted, then what start-up must
    // do. A null vault path leaves the setting untouched while an empty one is stored, and neither
    // starts a build. Only the first row withholds trust, so only it expects the warning.
    void startUp_data()
    {
        QTest::addColumn<bool>("onboardingCompleted");
        QTest::addColumn<QString>("vaultPath");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<int>("onboardingViews");
        QTest::addColumn<QStringList>("builds");
        QTest::addColumn<bool>("warned");
        QTest::newRow("first launch") << false << QString() << false << 1 << QStringList() << true;
        QTest::newRow("empty vault path") << true << QStringLiteral("") << true << 0 << QStringList() << false;
        QTest::newRow("set up") << true << QStringLiteral("/vault") << true << 0 << QStringList {"/vault"} << false;
    }
    void startUp()
    {
        QFETCH(bool, onboardingCompleted);
        QFETCH(QString, vaultPath);
        QFETCH(bool, trusted);
        QFETCH(int, onboardingViews);
        QFETCH(QStringList, builds);
        QFETCH(bool, warned);
        if (onboardingCompleted)
            m_settings.setOnboardingCompleted(true);
        if (!vaultPath.isNull())
            m_settings.setObsidianFolderPath(vaultPath);
        m_trusted = trusted;
        QList<Toast> toasts;
        // m_toasts outlives the test, so the connection hangs on a local object; declared after
        // the list, it is destroyed first, and the lambda cannot write to a list that is gone.
        QObject scope;
        connect(&m_toasts, &ToastManager::currentToastChanged, &scope, [&] {
            if (m_toasts.currentToast() && !toasts.contains(*m_toasts.currentToast()))
                toasts.append(*m_toasts.currentToast());
        });

        auto delegate = makeDelegate();
        delegate->applicationDidFinishLaunching();
        QCOMPARE(m_onboardingViews, onboardingViews);
        QVERIFY(m_builds.isEmpty()); // the build and the warning come in a later turn
        QCOMPARE(toasts.size(), 0);
        QVERIFY(delegate->floatingWindow());
        QVERIFY(!delegate->floatingWindow()->isVisible());
        QCOMPARE(delegate->statusItem()->menu()->actions().size(), 7);
        QCOMPARE(delegate->statusItem()->menu()->actions().first()->shortcut().toString(QKeySequence::PortableText),
            QStringLiteral("Ctrl+Alt+B"));
        QCOMPARE(m_hotkeys->isEnabled(), trusted);

        QCoreApplication::processEvents();
        QCOMPARE(m_builds, builds);
        QCOMPARE(toasts.size(), warned ? 1 : 0);
        if (warned) {
            QCOMPARE(toasts.first().type(), ToastType::warning);
            QCOMPARE(toasts.first().message(),
                QStringLiteral("Global hotkey requires keyboard access. Open Settings to enable."));
        }
    }

    void toggleShowsCentredAndHides()
    {
        auto delegate = makeDelegate();
        delegate->applicationDidFinishLaunching();
        QWidget *window = delegate->floatingWindow();
        delegate->toggleFloatingWindow();
        QVERIFY(!window->isVisible()); // never inside the caller
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(window->pos(), centreOfScreen());
        // Moved away so that the second showing proves the window is centred each time, not just
        // left where it was.
        window->move(5, 5);
        delegate->toggleFloatingWindow();
        QTRY_VERIFY(!window->isVisible());
        delegate->toggleFloatingWindow();
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(window->pos(), centreOfScreen());
    }

    void hotkeyPressTogglesTheWindow()
    {
        auto delegate = makeDelegate();
        delegate->applicationDidFinishLaunching();
        // Key 11 with modifiers 0x180000 is the default Ctrl+Alt+B in the monitor's codes. The
        // press reaches the delegate through the hotkey manager, not through a key event of a
        // window.
        m_monitor->press(11, 0x180000);
        QTRY_VERIFY(delegate->floatingWindow()->isVisible());
    }

    // The fixture still owns the manager and its monitor, so the press can be made after the
    // delegate is gone. A callback left behind would touch the destroyed delegate or show a
    // window.
    void hotkeyAfterTheDelegateIsGoneDoesNothing()
    {
        auto delegate = makeDelegate();
        delegate->applicationDidFinishLaunching();
        delegate.reset();
        m_monitor->press(11, 0x180000);
        QCoreApplication::processEvents();
        for (const QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), qPrintable(widget->windowTitle()));
    }

    // The hotkey needs exactly its own modifiers, so an extra Shift passes through. The commands
    // take the digits 1 to 3 with Ctrl and optionally Shift or Alt, but not with all four
    // modifiers or from the keypad. Shift+2 arrives as Key_At, the character it types on a US
    // layout, and must still count as 2.
    void localKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("inserted"); // -1: nothing inserted
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        const Qt::KeyboardModifiers all = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;
        QTest::newRow("Escape hides") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << false << -1;
        QTest::newRow("hotkey hides") << int(Qt::Key_B) << (ctrl | Qt::AltModifier) << false << -1;
        QTest::newRow("hotkey with Shift passes")
            << int(Qt::Key_B) << (ctrl | Qt::AltModifier | Qt::ShiftModifier) << true << -1;
        QTest::newRow("Ctrl+1") << int(Qt::Key_1) << ctrl << true << int(Command::newNote);
        QTest::newRow("Ctrl+Shift+2") << int(Qt::Key_At) << (ctrl | Qt::ShiftModifier) << true
                                      << int(Command::searchNotes);
        QTest::newRow("Ctrl+Alt+3") << int(Qt::Key_3) << (ctrl | Qt::AltModifier) << true << int(Command::recentNotes);
        QTest::newRow("Ctrl+4 passes") << int(Qt::Key_4) << ctrl << true << -1;
        QTest::newRow("Ctrl+keypad 1 passes") << int(Qt::Key_1) << (ctrl | Qt::KeypadModifier) << true << -1;
        QTest::newRow("all four and 2 pass") << int(Qt::Key_At) << all << true << -1;
    }
    void localKeys()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, visible);
        QFETCH(int, inserted);
        auto delegate = launchedWithVisibleWindow();
        QVERIFY(delegate->floatingWindow()->isActiveWindow());
        QList<Command> inserts;
        connect(&m_hub, &NotificationHub::insertCommand, delegate.get(), [&](Command c) { inserts.append(c); });
        QTest::keyClick(delegate->floatingWindow(), Qt::Key(key), modifiers);
        QCoreApplication::processEvents();
        QCOMPARE(delegate->floatingWindow()->isVisible(), visible);
        if (inserted < 0)
            QVERIFY(inserts.isEmpty());
        else
            QCOMPARE(inserts, QList<Command> {Command(Command::Value(inserted))});
    }

    void heldHotkeyTogglesOnce_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("hotkey") << int(Qt::Key_B) << (Qt::ControlModifier | Qt::AltModifier);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
    }
    void heldHotkeyTogglesOnce()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        auto delegate = launchedWithVisibleWindow();
        QWidget *window = delegate->floatingWindow();
        QVERIFY(window->isActiveWindow());
        // A held key sends one real press and then auto-repeats. Were the repeat to toggle as
        // well, the hotkey would hide the window and show it again; the short wait below gives
        // such a late second toggle time to appear.
        for (const bool repeat : {false, true}) {
            QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), repeat);
            QApplication::sendEvent(window, &press);
        }
        QTRY_VERIFY(!window->isVisible());
        QTest::qWait(20);
        QVERIFY(!window->isVisible());
    }

    void recordedCtrlOneTogglesInsteadOfInserting()
    {
        // Code 18 with 0x100000 is Ctrl+1, which otherwise inserts the newNote command. The
        // recorded hotkey takes precedence, so the window hides and nothing is inserted.
        m_settings.setGlobalHotkeyCode(18);
        m_settings.setGlobalHotkeyModifiers(0x100000);
        auto delegate = launchedWithVisibleWindow();
        QVERIFY(delegate->floatingWindow()->isActiveWindow());
        QSignalSpy inserts(&m_hub, &NotificationHub::insertCommand);
        QTest::keyClick(delegate->floatingWindow(), Qt::Key_1, Qt::ControlModifier);
        QTRY_VERIFY(!delegate->floatingWindow()->isVisible());
        QCOMPARE(inserts.size(), 0);
    }

    // Escape pressed in the settings window leaves the floating one open, while the hotkey works
    // from there too. Completed onboarding keeps a third window from opening at launch.
    void escapeInTheSettingsWindowPassesOn()
    {
        m_settings.setOnboardingCompleted(true);
        auto delegate = launchedWithVisibleWindow();
        QVERIFY(delegate->floatingWindow()->isVisible());
        delegate->showSettings();
        QTRY_VERIFY(delegate->settingsWindow()->isActiveWindow());
        QTest::keyClick(delegate->settingsWindow(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(delegate->floatingWindow()->isVisible());
        QTest::keyClick(delegate->settingsWindow(), Qt::Key_B, Qt::ControlModifier | Qt::AltModifier);
        QTRY_VERIFY(!delegate->floatingWindow()->isVisible());
    }

    // Covers two ways to a new hotkey: settings stored and then announced through the hub, and
    // updateHotkey() called on the manager. The menu still has 7 entries afterwards, so a rebuild
    // replaces the old ones instead of adding to them.
    void hotkeyChangeRebuildsTheMenu()
    {
        auto delegate = makeDelegate();
        delegate->applicationDidFinishLaunching();
        m_settings.setGlobalHotkeyCode(49);
        m_settings.setGlobalHotkeyModifiers(0x60000);
        m_hub.postGlobalHotkeyChanged();
        const auto openShortcut = [&] {
            return delegate->statusItem()->menu()->actions().first()->shortcut().toString(QKeySequence::PortableText);
        };
        QTRY_COMPARE(openShortcut(), QStringLiteral("Meta+Shift+Space"));
        m_hotkeys->updateHotkey(12, 0x100000);
        QTRY_COMPARE(openShortcut(), QStringLiteral("Ctrl+Q"));
        QCOMPARE(delegate->statusItem()->menu()->actions().size(), 7);
    }

    void settingsWindowIsOneAndNewAfterClosing()
    {
        m_settings.setOnboardingCompleted(true);
        auto delegate = makeDelegate();
        delegate->applicationDidFinishLaunching();
        delegate->showSettings();
        // The second call finds the window open, so the factory has run once, with the default
        // tab.
        delegate->showSettings();
        QCOMPARE(m_settingsTabs, QStringList {QStringLiteral("globalHotkey")});
        QWidget *first = delegate->settingsWindow();
        QCOMPARE(first->windowTitle(), QStringLiteral("Settings"));
        QCOMPARE(first->size(), QSize(900, 600));
        first->close();
        // The pointer may be cleared in a later turn, hence the wait; after that the next call
        // builds a new window with the tab it is given.
        QTRY_VERIFY(!delegate->settingsWindow());
        delegate->showSettingsWithTab(QStringLiteral("/recent"));
        QCOMPARE(m_settingsTabs.last(), QStringLiteral("/recent"));
        QVERIFY(delegate->settingsWindow());
    }

    void toastGoesToTheDesktopOnlyWhileNoWindowShowsIt()
    {
        m_settings.setOnboardingCompleted(true);
        auto delegate = makeDelegate();
        delegate->applicationDidFinishLaunching();
        RecordingNotifier notifier;
        ToastRouter router(m_toasts, notifier, [&] { return delegate->isShowingToasts(); });
        const auto raise = [&](const char *text) {
            m_toasts.showError(QString::fromLatin1(text));
            m_toasts.dismiss();
        };

        raise("all hidden");
        delegate->toggleFloatingWindow();
        QTRY_VERIFY(delegate->floatingWindow()->isVisible());
        raise("floating window shown");
        // The settings window opens before the floating one hides, so this step tests it as the
        // only window left to show the toast.
        delegate->showSettings();
        delegate->toggleFloatingWindow();
        QTRY_VERIFY(!delegate->floatingWindow()->isVisible());
        raise("settings window shown");
        delegate->settingsWindow()->close();
        QTRY_VERIFY(!delegate->settingsWindow());
        raise("all hidden again");
        QCOMPARE(notifier.messages, (QStringList {QStringLiteral("all hidden"), QStringLiteral("all hidden again")}));
    }

    void onboardingWindowShowsToasts()
    {
        auto delegate = makeDelegate();
        delegate->applicationDidFinishLaunching();
        QVERIFY(delegate->onboardingWindow()->isVisible());
        QVERIFY(!delegate->floatingWindow()->isVisible());
        QVERIFY(delegate->isShowingToasts());
    }

    // Three ways a stored hotkey is unusable: a value that holds no known modifier, Shift by
    // itself, which would swallow an ordinary capital B, and a code that belongs to no key.
    void unusableStoredHotkeyIsNotOffered_data()
    {
        QTest::addColumn<int>("storedKeyCode");
        QTest::addColumn<qulonglong>("storedModifiers");
        QTest::newRow("no modifier") << 11 << qulonglong(1);
        QTest::newRow("Shift only") << 11 << qulonglong(0x20000);
        QTest::newRow("no such key") << 200 << qulonglong(0x180000);
    }

    // With such a value stored the delegate falls back to the default. A B is typed first to show
    // that it does not toggle: 0x20000 is sent as Shift+B, while 1 and 0x180000 lack that bit and
    // send a plain B.
    void unusableStoredHotkeyIsNotOffered()
    {
        QFETCH(int, storedKeyCode);
        QFETCH(qulonglong, storedModifiers);
        m_settings.setGlobalHotkeyCode(storedKeyCode);
        m_settings.setGlobalHotkeyModifiers(storedModifiers);
        auto delegate = launchedWithVisibleWindow();
        QWidget *window = delegate->floatingWindow();
        QVERIFY(window->isActiveWindow());
        // A plain B typed into the window stays text; Ctrl+Alt+B serves instead.
        QTest::keyClick(window, Qt::Key_B, storedModifiers & 0x20000 ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::processEvents();
        QVERIFY(window->isVisible());
        QCOMPARE(delegate->statusItem()->menu()->actions().first()->shortcut().toString(QKeySequence::PortableText),
            QStringLiteral("Ctrl+Alt+B"));
        QTest::keyClick(window, Qt::Key_B, Qt::ControlModifier | Qt::AltModifier);
        QTRY_VERIFY(!window->isVisible());
    }
};

// Supplies main() with a QApplication and runs the private slots as tests. The moc include below
// is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestAppDelegate)
#include "tst_appdelegate.moc"
