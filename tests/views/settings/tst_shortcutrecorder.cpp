/*
 * Drives the recorder with mouse and key events and checks the caps it shows, the settings it
 * stores and the calls that reach the hotkey monitor. Each test starts from a new fixture whose
 * recorder is set to code 11 with modifiers 0x180000, shown as Ctrl, Alt, B. A recording begins
 * with a click on "Record Shortcut", which stops the monitor, and ends by Save, Cancel, hiding the
 * window or destroying the recorder, each of which starts it again. Qt keys and modifiers go in,
 * while separate numeric codes are shown, stored and passed to the monitor.
 */
#include "HotkeyScreenFixture.h"
#include "StdoutCapture.h"
#include "TestSupport.h"
#include "views/controls/Theme.h"
#include "views/settings/RoundedPanel.h"
#include "views/settings/ShortcutRecorderView.h"

#include <QAction>
#include <QSettings>
#include <QSignalSpy>

using Keys = QList<std::pair<int, quint64>>;

// Records key presses that reach the window after the recorder has seen them.
class KeyLog : public QObject {
public:
    // Holds Qt::Key values in order of arrival, not the codes the recorder stores.
    QList<int> keys;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent *>(event)->key());
        // False lets the event travel on, so the log watches without changing what the window
        // receives.
        return false;
    }
};

// The shortcut recorder driven by synthesised key events, over a hotkey monitor that the
// desktop allows.
class TestShortcutRecorder : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<HotkeyScreenFixture> m_fixture;
    // Set anew by init() for each data row. One test deletes the recorder itself, and after that
    // the pointer must not be used until init() runs again.
    ShortcutRecorderView *m_recorder = nullptr;

    // Finds the button by its title, which also serves as the failure message. A failed check
    // returns from this helper only, so the calling test carries on.
    void click(const char *title)
    {
        TextButton *button = HotkeyScreenFixture::button(m_recorder, QString::fromLatin1(title));
        QVERIFY2(button, title);
        QVERIFY2(button->isEnabled(), title);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QStringList shownCaps() const { return HotkeyScreenFixture::labels(m_recorder->displayedKeys()); }
    // False both when there is no Save button and when it is disabled.
    bool saveEnabled() const
    {
        TextButton *save = HotkeyScreenFixture::button(m_recorder, QStringLiteral("Save"));
        return save && save->isEnabled();
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::prepareApplication();
        Theme::setAnimationsEnabled(false);
    }
    void init()
    {
        TestSupport::clearSettings();
        m_fixture = std::make_unique<HotkeyScreenFixture>(true);
        m_recorder = m_fixture->show(
            new ShortcutRecorderView(*m_fixture->hotkeys, m_fixture->settings, m_fixture->notifications));
        // This changes what the recorder shows without writing settings. The cancel test relies on
        // that when it expects no stored hotkey.
        m_recorder->setHotkey(11, 0x180000);
    }
    void cleanup() { m_fixture.reset(); }

    void boundHotkeyShowsAsCapsInTheDesktopsOrder_data()
    {
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<quint64>("modifiers");
        QTest::addColumn<QStringList>("caps");
        QTest::newRow("default") << 11 << quint64(0x180000) << QStringList {"Ctrl", "Alt", "B"};
        // The modifiers are a sum of bits: 0x100000 Ctrl, 0x80000 Alt, 0x40000 Super and 0x20000
        // Shift, together 0x1E0000. The caps follow a fixed order, so the next row shows Shift
        // before Super.
        QTest::newRow("all four") << 49 << quint64(0x1E0000) << QStringList {"Ctrl", "Alt", "Shift", "Super", "Space"};
        QTest::newRow("Super+Shift+K") << 40 << quint64(0x60000) << QStringList {"Shift", "Super", "K"};
        // A code without a name adds no cap, so only its modifiers show.
        QTest::newRow("key without a name") << 83 << quint64(0x100000) << QStringList {"Ctrl"};
        QTest::newRow("backspace key") << 51 << quint64(0x100000) << QStringList {"Ctrl", "Backspace"};
        QTest::newRow("forward delete") << 117 << quint64(0x100000) << QStringList {"Ctrl", "Delete"};
    }
    void boundHotkeyShowsAsCapsInTheDesktopsOrder()
    {
        QFETCH(int, keyCode);
        QFETCH(quint64, modifiers);
        QFETCH(QStringList, caps);
        m_recorder->setHotkey(keyCode, modifiers);
        QCOMPARE(shownCaps(), caps);
        // The button with this title shows that setting a hotkey does not begin a recording.
        QVERIFY(HotkeyScreenFixture::button(m_recorder, QStringLiteral("Record Shortcut")));
    }

    void recordedCombinationIsSaved_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("held");
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<quint64>("modifiers");
        QTest::addColumn<QStringList>("caps");
        QTest::newRow("Ctrl+Shift+K") << int(Qt::Key_K) << (Qt::ControlModifier | Qt::ShiftModifier) << 40
                                      << quint64(0x120000) << QStringList {"Ctrl", "Shift", "K"};
        // The keypad flag changes the code: Key_1 gives 83 here, while the digit key in the next
        // row gives 18. Code 83 has no cap of its own, yet the combination can still be saved.
        QTest::newRow("keypad 1 with Ctrl") << int(Qt::Key_1) << (Qt::ControlModifier | Qt::KeypadModifier) << 83
                                            << quint64(0x100000) << QStringList {"Ctrl"};
        // With Shift held the key arrives as an exclamation mark. It is recorded under the code of
        // its key, 18, and shown as "1".
        QTest::newRow("shifted digit names its key") << int(Qt::Key_Exclam) << (Qt::ControlModifier | Qt::ShiftModifier)
                                                     << 18 << quint64(0x120000) << QStringList {"Ctrl", "Shift", "1"};
        QTest::newRow("Super+Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers(Qt::MetaModifier) << 49
                                     << quint64(0x40000) << QStringList {"Super", "Space"};
        // Recording the hotkey already in use is no special case: it is stored, started and
        // announced like a new one.
        QTest::newRow("the current hotkey") << int(Qt::Key_B) << (Qt::ControlModifier | Qt::AltModifier) << 11
                                            << quint64(0x180000) << QStringList {"Ctrl", "Alt", "B"};
    }
    void recordedCombinationIsSaved()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, held);
        QFETCH(int, keyCode);
        QFETCH(quint64, modifiers);
        QFETCH(QStringList, caps);
        // A shortcut of the window must not take the key before the recorder does.
        auto *action = new QAction(m_fixture->window.get());
        // The action gets the very combination about to be pressed, less the keypad flag, so it
        // would fire if the window handled the key first.
        action->setShortcut(QKeySequence(QKeyCombination(held & ~Qt::KeypadModifier, Qt::Key(key))));
        m_fixture->window->addAction(action);
        QSignalSpy triggered(action, &QAction::triggered);
        QSignalSpy changed(&m_fixture->notifications, &NotificationHub::globalHotkeyChanged);

        click("Record Shortcut");
        QVERIFY(m_recorder->isRecording());
        // Sends press and release, so the caps checked below must outlast the release of the keys.
        QTest::keyClick(m_fixture->keyTarget(), Qt::Key(key), held);
        QCOMPARE(triggered.size(), 0);
        QCOMPARE(m_recorder->recordedKeyCode(), keyCode);
        QCOMPARE(m_recorder->recordedModifiers(), modifiers);
        QCOMPARE(shownCaps(), caps); // after the modifiers went up again
        QVERIFY(saveEnabled());

        QString printed;
        {
            // The capture covers only the click on Save. Its text is copied out before the block
            // ends, because the capture object ends with it.
            StdoutCapture out;
            click("Save");
            printed = out.text();
        }
        QVERIFY(!m_recorder->isRecording());
        QCOMPARE(QSettings().value(QStringLiteral("GlobalHotkeyCode")).toInt(), keyCode);
        QCOMPARE(QSettings().value(QStringLiteral("GlobalHotkeyModifiers")).toULongLong(), modifiers);
        // Saving must hand the new combination to the monitor. last() is used because the monitor
        // was already started once before the recording.
        QCOMPARE(m_fixture->monitor->starts.last(), (std::pair<int, quint64>(keyCode, modifiers)));
        QVERIFY(m_fixture->hotkeys->isEnabled());
        QCOMPARE(changed.size(), 1);
        // Both numbers are printed in decimal. For Ctrl+Shift+K the line reads keyCode=40,
        // modifiers=1179648, which is 0x120000.
        QVERIFY(printed.contains(QStringLiteral("[ShortcutRecorderView] Saved shortcut: keyCode=%1, modifiers=%2\n"
                                                "[ShortcutRecorderView] Posted GlobalHotkeyChanged notification\n")
                                     .arg(keyCode)
                                     .arg(modifiers)));
        QCOMPARE(shownCaps(), caps);
    }

    void modifiersAloneFollowTheKeysAndCannotBeSaved()
    {
        click("Record Shortcut");
        QVERIFY(m_recorder->displayedKeys().isEmpty()); // "Press new shortcut..."
        // The last argument is the modifier state before the event: nothing is held when Ctrl goes
        // down, and Ctrl is held when Alt goes down.
        m_fixture->modifierKey(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
        m_fixture->modifierKey(QEvent::KeyPress, Qt::Key_Alt, Qt::ControlModifier);
        QCOMPARE(shownCaps(), (QStringList {"Ctrl", "Alt"}));
        QVERIFY(!saveEnabled());
        m_fixture->modifierKey(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier | Qt::AltModifier);
        // The release of Ctrl still carries Ctrl in its state, so the recorder has to take the
        // released key away itself to be left with Alt.
        QCOMPARE(shownCaps(), (QStringList {"Alt"}));
        m_fixture->modifierKey(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
        QVERIFY(m_recorder->displayedKeys().isEmpty());
        QVERIFY(!saveEnabled());
    }

    void keysThatCannotBeTheHotkeyRecordNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("caps");
        // The recorder uses 0 for "nothing recorded", so a key whose code is 0 cannot be told
        // apart from no key at all.
        QTest::newRow("A, whose code means nothing recorded") << int(Qt::Key_A) << QStringList {"Ctrl"};
        QTest::newRow("a key without a stored code") << int(Qt::Key_MediaPlay) << QStringList {"Ctrl"};
    }
    void keysThatCannotBeTheHotkeyRecordNothing()
    {
        QFETCH(int, key);
        QFETCH(QStringList, caps);
        click("Record Shortcut");
        // Only a press, with no release, so Ctrl still counts as held and its cap stays until the
        // release sent below.
        QTest::keyPress(m_fixture->keyTarget(), Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(m_recorder->recordedKeyCode(), 0);
        QCOMPARE(shownCaps(), caps);
        QVERIFY(!saveEnabled());
        // Nothing is recorded yet, so the modifiers still follow the keys.
        m_fixture->modifierKey(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
        QVERIFY(m_recorder->displayedKeys().isEmpty());
    }

    void tabAndEscapeAreNotRecordedAndReachTheWindow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("held");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers();
        // Qt reports Shift+Tab as Key_Backtab, so it needs a row of its own.
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers(Qt::ControlModifier);
    }
    void tabAndEscapeAreNotRecordedAndReachTheWindow()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, held);
        // Lives on the stack and is destroyed before the window. Qt then drops it from the
        // window's filters by itself.
        KeyLog log;
        m_fixture->window->installEventFilter(&log);
        click("Record Shortcut");
        QTest::keyClick(m_fixture->window.get(), Qt::Key(key), held);
        // Looks for the key among all presses, since keyClick also sends presses for the modifiers
        // that are held.
        QVERIFY(log.keys.contains(key));
        QCOMPARE(m_recorder->recordedKeyCode(), 0);
        QVERIFY(!saveEnabled());
    }

    void cancelRestoresTheHotkeyAndStoresNothing()
    {
        QSignalSpy changed(&m_fixture->notifications, &NotificationHub::globalHotkeyChanged);
        click("Record Shortcut");
        QTest::keyClick(m_fixture->keyTarget(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        click("Cancel");
        QVERIFY(!m_recorder->isRecording());
        QCOMPARE(shownCaps(), (QStringList {"Ctrl", "Alt", "B"}));
        // init() cleared the settings, so the entries must be absent altogether, not merely hold
        // the old values.
        QVERIFY(!QSettings().contains(QStringLiteral("GlobalHotkeyCode")));
        QVERIFY(!QSettings().contains(QStringLiteral("GlobalHotkeyModifiers")));
        QCOMPARE(changed.size(), 0);
        QVERIFY(HotkeyScreenFixture::button(m_recorder, QStringLiteral("Record Shortcut")));
    }

    void hotkeyIsReleasedDuringARecordingAndTakenBackAfter_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("window hidden") << "hide";
        QTest::newRow("screen destroyed") << "destroy";
    }
    void hotkeyIsReleasedDuringARecordingAndTakenBackAfter()
    {
        QFETCH(QString, end);
        FakeHotkeyMonitor &monitor = *m_fixture->monitor;
        // The monitor has been started once, with the starting hotkey, before any recording.
        QCOMPARE(monitor.starts, (Keys {{11, 0x180000}}));
        click("Record Shortcut");
        QCOMPARE(monitor.stops, 1);
        QVERIFY(!m_fixture->hotkeys->isEnabled());
        // The last branch deletes the recorder, so the checks after it may use only the monitor
        // and the fixture.
        if (end == QLatin1String("cancel"))
            click("Cancel");
        else if (end == QLatin1String("hide"))
            m_fixture->window->hide();
        else
            delete m_recorder;
        // A second start with the same pair shows that the old hotkey came back, whichever way the
        // recording ended.
        QCOMPARE(monitor.starts, (Keys {{11, 0x180000}, {11, 0x180000}}));
        QVERIFY(m_fixture->hotkeys->isEnabled());
    }

    void rowIsTintedAndOutlinedWhileRecording()
    {
        auto *row = m_recorder->findChild<RoundedPanel *>();
        QCOMPARE(row->fillColor(), Theme::gray(0.1));
        // An alpha of 0 means no visible outline while the recorder is idle.
        QCOMPARE(row->strokeColor().alpha(), 0);
        click("Record Shortcut");
        // The fill is the accent at a tenth of its opacity, while the outline takes it in full.
        QCOMPARE(row->fillColor(), Theme::withOpacity(Theme::accent(), 0.1));
        QCOMPARE(row->strokeColor(), Theme::accent());
    }
};

QTEST_MAIN(TestShortcutRecorder)
#include "tst_shortcutrecorder.moc"
