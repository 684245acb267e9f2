/*
 * Checks the numbers behind a stored hotkey: how unset values turn into defaults, when a press
 * matches, and how key codes and modifier bits translate to Qt keys and keysyms. The functions
 * under test are called directly with rows of data and no shared state. Ordinary keys are tried in
 * both directions, while shifted symbols and keypad keys show several Qt keys leading to one code.
 */
#include "platform/hotkey/HotkeyEncoding.h"
#include "platform/hotkey/MacKeyCodes.h"

#include <QTest>

// The stored hotkey's defaults and match rule, and the tables that carry it to this desktop.
class TestHotkeyEncoding : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void storedValuesBelowOneTakeTheDefaults_data()
    {
        QTest::addColumn<int>("storedKeyCode");
        QTest::addColumn<quint64>("storedModifiers");
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<quint64>("modifiers");
        QTest::newRow("nothing stored") << 0 << quint64(0) << 11 << quint64(0x180000);
        // Key and modifiers fall back separately: -4 becomes 11 while the stored 0x40000 is kept.
        QTest::newRow("negative key code") << -4 << quint64(0x40000) << 11 << quint64(0x40000);
        // Key A has code 0, which cannot be told from an unset value. Storing it gives key 11,
        // with the modifiers kept.
        QTest::newRow("A cannot be the key") << 0 << quint64(0x100000) << 11 << quint64(0x100000);
        QTest::newRow("recorded") << 49 << quint64(0x60000) << 49 << quint64(0x60000);
    }
    void storedValuesBelowOneTakeTheDefaults()
    {
        QFETCH(int, storedKeyCode);
        QFETCH(quint64, storedModifiers);
        QFETCH(int, keyCode);
        QFETCH(quint64, modifiers);
        QCOMPARE(HotkeyEncoding::effectiveKeyCode(storedKeyCode), keyCode);
        QCOMPARE(HotkeyEncoding::effectiveModifiers(storedModifiers), modifiers);
    }

    void matchIsExact_data()
    {
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<quint64>("modifiers");
        QTest::addColumn<bool>("matches");
        QTest::newRow("Option+Command+B") << 11 << quint64(0x180000) << true;
        // Caps lock (0x10000) and the function key (0x800000) lie outside the four modifier bits,
        // 0x1E0000, so 0x190000 still matches 0x180000.
        QTest::newRow("with caps lock") << 11 << quint64(0x180000 | 0x10000) << true;
        QTest::newRow("with the function key") << 11 << quint64(0x180000 | 0x800000) << true;
        QTest::newRow("Shift in addition") << 11 << quint64(0x1A0000) << false;
        QTest::newRow("Control in addition") << 11 << quint64(0x1C0000) << false;
        QTest::newRow("Option only") << 11 << quint64(0x80000) << false;
        QTest::newRow("another key") << 9 << quint64(0x180000) << false;
    }
    void matchIsExact()
    {
        QFETCH(int, keyCode);
        QFETCH(quint64, modifiers);
        QFETCH(bool, matches);
        // Zeros as the stored pair bring in the defaults, so the rows are matched against key 11
        // with 0x180000.
        QCOMPARE(HotkeyEncoding::matches(keyCode, modifiers, 0, 0), matches);
    }

    void modifiersMapToThisKeyboard_data()
    {
        QTest::addColumn<quint64>("flags");
        QTest::addColumn<Qt::KeyboardModifiers>("qtModifiers");
        // The value's type has to equal the column's type exactly, so a single flag is wrapped;
        // flags joined with | already have that type.
        QTest::newRow("command is Ctrl") << quint64(0x100000) << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("option is Alt") << quint64(0x80000) << Qt::KeyboardModifiers(Qt::AltModifier);
        QTest::newRow("control is Super") << quint64(0x40000) << Qt::KeyboardModifiers(Qt::MetaModifier);
        QTest::newRow("shift is Shift") << quint64(0x20000) << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("default is Ctrl+Alt") << quint64(0x180000) << (Qt::ControlModifier | Qt::AltModifier);
        QTest::newRow("all four") << quint64(0x1E0000)
                                  << (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier);
    }
    void modifiersMapToThisKeyboard()
    {
        QFETCH(quint64, flags);
        QFETCH(Qt::KeyboardModifiers, qtModifiers);
        QCOMPARE(HotkeyEncoding::toQtModifiers(flags), qtModifiers);
        // The keypad flag tells where a key sits and is no held modifier, so it has to drop out on
        // the way back to the stored bits.
        QCOMPARE(HotkeyEncoding::fromQtModifiers(qtModifiers | Qt::KeypadModifier), flags);
    }

    void keyCodesMapToKeysymsAndQtKeys_data()
    {
        QTest::addColumn<int>("macKeyCode");
        QTest::addColumn<quint32>("keysym");
        QTest::addColumn<int>("qtKey");
        QTest::newRow("A") << 0 << quint32(0x61) << int(Qt::Key_A);
        QTest::newRow("B") << 11 << quint32(0x62) << int(Qt::Key_B);
        QTest::newRow("1") << 18 << quint32(0x31) << int(Qt::Key_1);
        // Codes do not follow the order of the keys (5 is 23, 6 is 22), so they need a lookup and
        // not an offset. The keysyms of the function keys do run in order: F12 is 0xffbe + 11 =
        // 0xffc9.
        QTest::newRow("5 sits after 6") << 23 << quint32(0x35) << int(Qt::Key_5);
        QTest::newRow("Return") << 36 << quint32(0xff0d) << int(Qt::Key_Return);
        QTest::newRow("quote") << 39 << quint32(0x27) << int(Qt::Key_Apostrophe);
        QTest::newRow("space") << 49 << quint32(0x20) << int(Qt::Key_Space);
        QTest::newRow("Escape") << 53 << quint32(0xff1b) << int(Qt::Key_Escape);
        QTest::newRow("F1") << 122 << quint32(0xffbe) << int(Qt::Key_F1);
        QTest::newRow("F12") << 111 << quint32(0xffc9) << int(Qt::Key_F12);
        QTest::newRow("F16 sits before F14") << 106 << quint32(0xffcd) << int(Qt::Key_F16);
        QTest::newRow("up") << 126 << quint32(0xff52) << int(Qt::Key_Up);
    }
    void keyCodesMapToKeysymsAndQtKeys()
    {
        QFETCH(int, macKeyCode);
        QFETCH(quint32, keysym);
        QFETCH(int, qtKey);
        QCOMPARE(MacKeyCodes::keysymOf(macKeyCode), std::optional<quint32>(keysym));
        QCOMPARE(MacKeyCodes::qtKeyOf(macKeyCode), std::optional<int>(qtKey));
        QCOMPARE(MacKeyCodes::macKeyCodeOfQtKey(qtKey), std::optional<int>(macKeyCode));
    }

    // With Shift held Qt reports the symbol and not the digit, so ! must lead to code 18, the 1
    // key. Looking up 18 the other way still gives 1.
    void shiftedSymbolsNameTheirKey_data()
    {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<int>("macKeyCode");
        QTest::newRow("!") << int(Qt::Key_Exclam) << 18;
        QTest::newRow("@") << int(Qt::Key_At) << 19;
        QTest::newRow("#") << int(Qt::Key_NumberSign) << 20;
        QTest::newRow("?") << int(Qt::Key_Question) << 44;
    }
    void shiftedSymbolsNameTheirKey()
    {
        QFETCH(int, qtKey);
        QFETCH(int, macKeyCode);
        QCOMPARE(MacKeyCodes::macKeyCodeOfQtKey(qtKey), std::optional<int>(macKeyCode));
    }

    // Qt uses one key value for a digit on the keypad and in the main row, and reports a
    // navigation key when Num Lock is off. A separate lookup therefore leads both Key_1 and
    // Key_End to code 83.
    void keypadKeysHaveCodesOfTheirOwn_data()
    {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<int>("macKeyCode");
        QTest::addColumn<quint32>("keysym");
        QTest::newRow("1") << int(Qt::Key_1) << 83 << quint32(0xffb1);
        QTest::newRow("1 without Num Lock") << int(Qt::Key_End) << 83 << quint32(0xffb1);
        QTest::newRow("0") << int(Qt::Key_0) << 82 << quint32(0xffb0);
        QTest::newRow("8 sits after 7") << int(Qt::Key_8) << 91 << quint32(0xffb8);
        QTest::newRow("Enter") << int(Qt::Key_Enter) << 76 << quint32(0xff8d);
        QTest::newRow("decimal point without Num Lock") << int(Qt::Key_Delete) << 65 << quint32(0xffae);
    }
    void keypadKeysHaveCodesOfTheirOwn()
    {
        QFETCH(int, qtKey);
        QFETCH(int, macKeyCode);
        QFETCH(quint32, keysym);
        QCOMPARE(MacKeyCodes::macKeyCodeOfKeypadQtKey(qtKey), std::optional<int>(macKeyCode));
        QCOMPARE(MacKeyCodes::keysymOf(macKeyCode), std::optional<quint32>(keysym));
        // The main lookup must disagree: Key_1 gives 18 there, not 83.
        QVERIFY(MacKeyCodes::macKeyCodeOfQtKey(qtKey) != std::optional<int>(macKeyCode));
    }

    // An unassigned code or a key without a code gives an empty optional, so callers have to check
    // before using the value.
    void unknownKeysMapToNothing()
    {
        QCOMPARE(MacKeyCodes::keysymOf(52), std::nullopt);
        QCOMPARE(MacKeyCodes::qtKeyOf(200), std::nullopt);
        QCOMPARE(MacKeyCodes::macKeyCodeOfQtKey(Qt::Key_MediaPlay), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestHotkeyEncoding)
#include "tst_hotkeyencoding.moc"
