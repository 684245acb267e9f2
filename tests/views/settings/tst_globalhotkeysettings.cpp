/*
 * Opens the hotkey screen over a fake monitor and checks what it shows when the hotkey is free,
 * taken, refused on saving or stored in an unusable form. init clears the settings, a test may
 * store raw values, and showScreen then builds the services and the screen over them, so values
 * meant to be found at start must be written before it. After that a test acts through visible
 * button titles and through keys sent to the focused widget, and changes the monitor's flags to
 * play the desktop's part. The last test saves pictures of four states in two palettes.
 */
#include "HotkeyScreenFixture.h"
#include "TestSupport.h"
#include "views/command/SystemColors.h"
#include "views/controls/Theme.h"
#include "views/settings/GlobalHotkeySettingsView.h"
#include "views/settings/KeyEventHandler.h"
#include "views/settings/ShortcutRecorderView.h"

#include <QDir>
#include <QPalette>
#include <QSettings>

// Counts the key presses that reach the window itself.
class KeyCounter : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The comparison adds 1 for a key press and 0 for other events. Returning false passes the
        // event on, so counting does not change where it goes.
        presses += event->type() == QEvent::KeyPress;
        return false;
    }
};

// The hotkey screen: its status row and instructions against the hotkey manager's state,
// the recorder it holds, and the hidden view that keeps the keyboard.
class TestGlobalHotkeySettings : public QObject {
    Q_OBJECT

private:
    // Owns the services and the window. The window is the fixture's last member, so it and the
    // screen inside it are destroyed before the services the screen was given.
    std::unique_ptr<HotkeyScreenFixture> m_fixture;
    // Borrowed: adding the screen to the window's layout makes the window its owner, so the
    // pointer is valid only until m_fixture is reset.
    GlobalHotkeySettingsView *m_screen = nullptr;

    void showScreen(bool trusted)
    {
        m_fixture = std::make_unique<HotkeyScreenFixture>(trusted);
        m_screen = m_fixture->show(
            new GlobalHotkeySettingsView(*m_fixture->hotkeys, m_fixture->settings, m_fixture->notifications));
    }
    // Only a visible button with this exact title is found. A missing one fails the test and skips
    // the click, but QVERIFY2 returns from this helper alone, so the calling test runs on.
    void click(QWidget *parent, const char *title)
    {
        TextButton *button = HotkeyScreenFixture::button(parent, QString::fromLatin1(title));
        QVERIFY2(button, title);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QStringList recorderCaps() const { return HotkeyScreenFixture::labels(m_screen->recorder()->displayedKeys()); }

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::prepareApplication();
        Theme::setAnimationsEnabled(false);
    }
    void init() { TestSupport::clearSettings(); }
    // Runs after a failed test too, so no window stays behind to hold the focus in the next one.
    void cleanup() { m_fixture.reset(); }

    void statusTellsWhetherTheHotkeyIsActive_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("dot");
        QTest::newRow("active") << true << "Active" << SystemColors::green();
        QTest::newRow("not active") << false << "Not active: keys taken" << Theme::accent();
    }
    void statusTellsWhetherTheHotkeyIsActive()
    {
        QFETCH(bool, trusted);
        QFETCH(QString, text);
        QFETCH(QColor, dot);
        showScreen(trusted);
        QCOMPARE(m_screen->statusText(), text);
        QCOMPARE(m_screen->statusColour(), dot);
        QCOMPARE(m_screen->showsTryAgain(), !trusted);
        QCOMPARE(m_screen->showsInstructions(), !trusted);
        // The caps do not depend on the monitor: with cleared settings both rows show the same
        // default combination.
        QCOMPARE(recorderCaps(), (QStringList {"Ctrl", "Alt", "B"}));
    }

    void becomesActiveWithoutARestartOnceTheKeysAreFree()
    {
        showScreen(false);
        click(m_screen, "Try Again");
        QCOMPARE(m_fixture->toasts.currentToast()->message(), QStringLiteral("Free the keys."));
        // Nothing is clicked from here on, so the change can only arrive by polling. One second
        // for the manager plus two for the screen is about 3 s at worst, within the 5 s limit.
        m_fixture->monitor->trusted = true;
        // The manager polls every second, the screen checks every two.
        QTRY_VERIFY_WITH_TIMEOUT(m_screen->hasAccessibilityPermission(), 5000);
        QCOMPARE(m_screen->statusText(), QStringLiteral("Active"));
        QVERIFY(!m_screen->showsTryAgain());
        QVERIFY(!m_screen->showsInstructions());
    }

    void refusedCombinationShowsAsNotActiveAtOnce()
    {
        showScreen(true);
        click(m_screen->recorder(), "Record Shortcut");
        QTest::keyClick(m_fixture->keyTarget(), Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
        // Set only after the screen has opened with a working hotkey and the new keys are
        // recorded, so the refusal falls on the start that Save causes. The checks that follow do
        // not wait.
        m_fixture->monitor->refuseStart = true;
        click(m_screen->recorder(), "Save");
        QCOMPARE(m_screen->statusText(), QStringLiteral("Not active: keys taken"));
        QVERIFY(m_screen->showsInstructions());
        // A refused combination is still kept: the caps show J, and 38 is the code stored for it.
        QCOMPARE(recorderCaps(), (QStringList {"Ctrl", "Alt", "J"}));
        QCOMPARE(m_fixture->settings.globalHotkeyCode(), 38);
    }

    void storedHotkeyIsReadEachTimeTheScreenIsShown()
    {
        showScreen(true);
        m_screen->hide();
        // Written straight to the settings while the screen is hidden, not through the recorder.
        // Code 45 with modifiers 0x140000 must then read as Ctrl, Super and N.
        m_fixture->settings.setGlobalHotkeyCode(45);
        m_fixture->settings.setGlobalHotkeyModifiers(0x140000);
        m_screen->show();
        QCOMPARE(recorderCaps(), (QStringList {"Ctrl", "Super", "N"}));
    }

    void unusableStoredHotkeyShowsTheOneThatServesAndWhy_data()
    {
        QTest::addColumn<int>("storedKeyCode");
        QTest::addColumn<qulonglong>("storedModifiers");
        QTest::newRow("no modifier") << 11 << qulonglong(1);
        QTest::newRow("no such key") << 200 << qulonglong(0x180000);
    }

    void unusableStoredHotkeyShowsTheOneThatServesAndWhy()
    {
        QFETCH(int, storedKeyCode);
        QFETCH(qulonglong, storedModifiers);
        TestSupport::clearSettings();
        // Raw values go in before showScreen, so the manager is built over them. In the first row
        // the key is usable and the modifiers are not; in the second the key code is the unusable
        // part.
        QSettings().setValue(QStringLiteral("GlobalHotkeyCode"), storedKeyCode);
        QSettings().setValue(QStringLiteral("GlobalHotkeyModifiers"), storedModifiers);
        showScreen(true);
        QCOMPARE(recorderCaps(), (QStringList {"Ctrl", "Alt", "B"}));
        QCOMPARE(m_screen->statusText(), QStringLiteral("Active"));
        QCOMPARE(m_screen->storedHotkeyNote(), m_fixture->hotkeys->storedHotkeyProblem());
        QVERIFY(
            m_screen->storedHotkeyNote().endsWith(QStringLiteral("Ctrl+Alt+B serves until a new hotkey is recorded.")));

        // Saving a usable combination replaces the stored one, so the note about it must go and
        // the caps must change from B to J.
        click(m_screen->recorder(), "Record Shortcut");
        QTest::keyClick(m_fixture->keyTarget(), Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
        click(m_screen->recorder(), "Save");
        QCOMPARE(m_screen->storedHotkeyNote(), QString());
        QCOMPARE(recorderCaps(), (QStringList {"Ctrl", "Alt", "J"}));
    }

    void keysOutsideARecordingEndInTheHiddenView()
    {
        showScreen(true);
        KeyEventHandler *hidden = m_screen->keyEventHandler();
        QTRY_VERIFY(hidden->hasFocus());
        KeyCounter counter;
        // A key press that the focused widget ignores travels up to its window, so a count of 0
        // means the hidden view consumed all four keys. The target is looked up anew for each key,
        // so a Tab that moved the focus would send the next key elsewhere.
        m_fixture->window->installEventFilter(&counter);
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_X, Qt::Key_Escape, Qt::Key_Return})
            QTest::keyClick(m_fixture->keyTarget(), key);
        QVERIFY(hidden->hasFocus());
        QCOMPARE(counter.presses, 0);

        click(m_screen->recorder(), "Record Shortcut");
        QVERIFY(!hidden->hasFocus());
        click(m_screen->recorder(), "Cancel");
        // The focus may come back in a later turn of the event loop, so this waits, while the loss
        // of focus on recording is checked at once.
        QTRY_VERIFY(hidden->hasFocus());
    }

    void grabForReview_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("dark");
        // Two palettes times four states give eight rows, named like "recording-dark", and each
        // saves its own picture.
        for (const bool dark : {false, true}) {
            for (const char *state : {"idle", "recording", "inactive", "unusable"}) {
                const QString name = QStringLiteral("%1-%2").arg(QLatin1String(state), dark ? "dark" : "light");
                QTest::newRow(qPrintable(name)) << QString::fromLatin1(state) << dark;
            }
        }
    }
    void grabForReview()
    {
        QFETCH(QString, state);
        QFETCH(bool, dark);
        // Kept so that the palette can be put back before QVERIFY(saved), which would return early
        // on a failure and leave later rows dark.
        const QPalette original = QApplication::palette();
        if (dark) {
            QPalette palette;
            palette.setColor(QPalette::Window, QColor(30, 30, 30));
            palette.setColor(QPalette::WindowText, QColor(235, 235, 235));
            palette.setColor(QPalette::Base, QColor(45, 45, 45));
            palette.setColor(QPalette::Text, QColor(235, 235, 235));
            QApplication::setPalette(palette);
        }
        if (state == QLatin1String("unusable"))
            QSettings().setValue(QStringLiteral("GlobalHotkeyModifiers"), 1);
        showScreen(state != QLatin1String("inactive"));
        if (state == QLatin1String("recording")) {
            click(m_screen->recorder(), "Record Shortcut");
            // Each event carries the modifiers held before its key went down: none for Control,
            // then Control for Shift. No other key follows, so the recording is still open when
            // the picture is taken.
            m_fixture->modifierKey(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
            m_fixture->modifierKey(QEvent::KeyPress, Qt::Key_Shift, Qt::ControlModifier);
        }
        QCoreApplication::processEvents(); // caps added to a shown row appear in the next turn
        const QString path = QDir(QCoreApplication::applicationDirPath())
                                 .filePath(QStringLiteral("hotkeysettings-%1-%2.png")
                                               .arg(state, dark ? QStringLiteral("dark") : QStringLiteral("light")));
        const bool saved = m_fixture->window->grab().save(path);
        QApplication::setPalette(original);
        QVERIFY(saved);
    }
};

QTEST_MAIN(TestGlobalHotkeySettings)
#include "tst_globalhotkeysettings.moc"
