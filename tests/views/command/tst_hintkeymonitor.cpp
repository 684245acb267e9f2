// The held hint keys as the results list sees them, driven by real key events.
#include "TestSupport.h"
#include "views/command/results/HintKeyMonitor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

using Keys = QSet<QString>;

// Every test sends key events to the editor and reads the result from the monitor, which is
// constructed without a reference to that editor. Only keys that the hints name may appear in the
// set.
class TestHintKeyMonitor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void lightsHeldKey_data();
    void lightsHeldKey();
    void bothArrowsStayUntilBothReleased();
    void ignoresKeypadEnterAndOtherKeys();
    void modifierRepublishesUnchangedSet();
    void autoRepeatKeepsKeyHeld();
    void passesEventsOn();
    void publishesAfterTheKeyWasHandled();

private:
    QPlainTextEdit *m_editor = nullptr;
    HintKeyMonitor *m_monitor = nullptr;
};

void TestHintKeyMonitor::initTestCase()
{
    TestSupport::prepareApplication();
}

void TestHintKeyMonitor::init()
{
    m_editor = new QPlainTextEdit;
    // Tab has to reach the document as a character; with focus switching on, the text checks for
    // "\t" would fail.
    m_editor->setTabChangesFocus(false);
    m_editor->show();
    m_editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_editor));
    m_monitor = new HintKeyMonitor;
}

void TestHintKeyMonitor::cleanup()
{
    delete m_monitor;
    delete m_editor;
}

// Qt Test runs lightsHeldKey once per row, with init and cleanup around each, so no held key leaks
// from one row into the next.
void TestHintKeyMonitor::lightsHeldKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("name");
    QTest::newRow("Tab") << int(Qt::Key_Tab) << "Tab";
    QTest::newRow("Up") << int(Qt::Key_Up) << QString::fromUtf8("\u2191");
    QTest::newRow("Down") << int(Qt::Key_Down) << QString::fromUtf8("\u2193");
    // The main Return key is published as "Enter", while Qt::Key_Enter from the keypad must stay
    // out of the set.
    QTest::newRow("Return") << int(Qt::Key_Return) << "Enter";
}

void TestHintKeyMonitor::lightsHeldKey()
{
    QFETCH(int, key);
    QFETCH(QString, name);
    QTest::keyPress(m_editor, Qt::Key(key));
    // Polls because the set changes only after the event loop has run, not during keyPress itself.
    QTRY_COMPARE(m_monitor->pressedKeys(), Keys {name});
    QTest::keyRelease(m_editor, Qt::Key(key));
    QTRY_COMPARE(m_monitor->pressedKeys(), Keys {});
}

void TestHintKeyMonitor::bothArrowsStayUntilBothReleased()
{
    QTest::keyPress(m_editor, Qt::Key_Up);
    QTest::keyPress(m_editor, Qt::Key_Down);
    QTRY_COMPARE(m_monitor->pressedKeys().size(), 2);
    QTest::keyRelease(m_editor, Qt::Key_Up);
    // Releasing Up must remove just its own entry: the set goes from two arrows to the down arrow,
    // then to empty.
    QTRY_COMPARE(m_monitor->pressedKeys(), Keys {QString::fromUtf8("\u2193")});
    QTest::keyRelease(m_editor, Qt::Key_Down);
    QTRY_COMPARE(m_monitor->pressedKeys(), Keys {});
}

void TestHintKeyMonitor::ignoresKeypadEnterAndOtherKeys()
{
    QSignalSpy published(m_monitor, &HintKeyMonitor::pressedKeysChanged);
    QTest::keyPress(m_editor, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyPress(m_editor, Qt::Key_Escape);
    QTest::keyPress(m_editor, Qt::Key_A);
    // Waiting for three publications proves the presses were processed; without it the empty set
    // could pass simply by being read too early.
    QTRY_VERIFY(published.count() >= 3);
    QCOMPARE(m_monitor->pressedKeys(), Keys {});
}

void TestHintKeyMonitor::modifierRepublishesUnchangedSet()
{
    QTest::keyPress(m_editor, Qt::Key_Tab);
    QTRY_COMPARE(m_monitor->pressedKeys(), Keys {"Tab"});
    // Created once Tab is in the set, so the wait below is for the publication that Shift causes.
    QSignalSpy published(m_monitor, &HintKeyMonitor::pressedKeysChanged);
    QTest::keyPress(m_editor, Qt::Key_Shift);
    QVERIFY(published.wait());
    QCOMPARE(published.last().at(0).value<Keys>(), Keys {"Tab"});
}

void TestHintKeyMonitor::autoRepeatKeepsKeyHeld()
{
    QTest::keyPress(m_editor, Qt::Key_Down);
    // X11 auto-repeat: a release and a press, both flagged as repeats, while the key stays down.
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(m_editor, &repeatRelease);
    QKeyEvent repeatPress(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(m_editor, &repeatPress);
    QTRY_COMPARE(m_monitor->pressedKeys(), Keys {QString::fromUtf8("\u2193")});
    // Runs the event loop once more, so a removal still queued by the repeated release would show
    // up in the next comparison.
    QTest::qWait(0);
    QCOMPARE(m_monitor->pressedKeys(), Keys {QString::fromUtf8("\u2193")});
}

void TestHintKeyMonitor::passesEventsOn()
{
    QTest::keyClick(m_editor, Qt::Key_Tab);
    QTest::keyClicks(m_editor, "ab");
    QTest::keyClick(m_editor, Qt::Key_Return);
    // Needs no polling, since the editor handles each key within the call: tab, a, b and the
    // newline from Return.
    QCOMPARE(m_editor->toPlainText(), QStringLiteral("\tab\n"));
}

void TestHintKeyMonitor::publishesAfterTheKeyWasHandled()
{
    QTest::keyPress(m_editor, Qt::Key_Tab);
    // The editor has handled the key already; the set follows one event-loop turn later.
    QCOMPARE(m_editor->toPlainText(), QStringLiteral("\t"));
    // Must stay ahead of anything that spins the event loop, as a polling check here would let the
    // set fill first.
    QCOMPARE(m_monitor->pressedKeys(), Keys {});
    QTRY_COMPARE(m_monitor->pressedKeys(), Keys {"Tab"});
}

QTEST_MAIN(TestHintKeyMonitor)
#include "tst_hintkeymonitor.moc"
