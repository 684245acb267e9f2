/*
 * Translates between macOS virtual key codes, X keysyms and Qt key codes by linear search through
 * two constant tables, one for the main keys and one for the keypad. Lookups by macOS code search
 * both, since the tables share no code. Lookups by Qt key have one function per table, because Qt
 * gives a keypad digit and a main digit the same key and the caller has to tell them apart. An
 * unknown key yields an empty optional, as 0 is a real code, that of the A key.
 */
#include "MacKeyCodes.h"

#include <Qt>
#include <array>
#include <span>

namespace MacKeyCodes {

namespace {

// One physical key with the two Qt keys it may arrive as: without and with Shift for a main key,
// with and without Num Lock for a keypad key. There is only one keysym, for a main key that of the
// unshifted symbol.
struct KeyRow {
    int macKeyCode;
    quint32 keysym;
    int qtKey;
    int qtShiftedKey;
};

// Printable keys: the X keysym of an ASCII character is its code, as is Qt's key code
// (upper case for letters).
constexpr KeyRow ascii(int macKeyCode, char unshifted, char shifted)
{
    const auto lower = quint32(uchar(unshifted));
    // For 'b' and 'B' the keysym stays 0x62 while both Qt keys become 66, since X keeps lower case
    // and Qt uses upper case. For '1' and '!' the Qt keys are 49 and 33.
    const int upper = (unshifted >= 'a' && unshifted <= 'z') ? unshifted - 'a' + 'A' : unshifted;
    const int shiftedKey = (shifted >= 'a' && shifted <= 'z') ? shifted - 'a' + 'A' : shifted;
    return {macKeyCode, lower, upper, shiftedKey};
}

// Both Qt fields take the same value, so the reverse search needs no special case for a key with a
// single Qt code.
constexpr KeyRow named(int macKeyCode, quint32 keysym, int qtKey)
{
    return {macKeyCode, keysym, qtKey, qtKey};
}

// The search stops at the first hit, so a macOS code or Qt key repeated in a later row would never
// be found there. The shifted characters are those of the US layout. Codes in the gaps, such as
// 52, have no row and count as unknown.
constexpr std::array keyTable {
    ascii(0, 'a', 'A'),
    ascii(1, 's', 'S'),
    ascii(2, 'd', 'D'),
    ascii(3, 'f', 'F'),
    ascii(4, 'h', 'H'),
    ascii(5, 'g', 'G'),
    ascii(6, 'z', 'Z'),
    ascii(7, 'x', 'X'),
    ascii(8, 'c', 'C'),
    ascii(9, 'v', 'V'),
    named(10, 0xa7, Qt::Key_section),
    ascii(11, 'b', 'B'),
    ascii(12, 'q', 'Q'),
    ascii(13, 'w', 'W'),
    ascii(14, 'e', 'E'),
    ascii(15, 'r', 'R'),
    ascii(16, 'y', 'Y'),
    ascii(17, 't', 'T'),
    ascii(18, '1', '!'),
    ascii(19, '2', '@'),
    ascii(20, '3', '#'),
    ascii(21, '4', '$'),
    ascii(22, '6', '^'),
    ascii(23, '5', '%'),
    ascii(24, '=', '+'),
    ascii(25, '9', '('),
    ascii(26, '7', '&'),
    ascii(27, '-', '_'),
    ascii(28, '8', '*'),
    ascii(29, '0', ')'),
    ascii(30, ']', '}'),
    ascii(31, 'o', 'O'),
    ascii(32, 'u', 'U'),
    ascii(33, '[', '{'),
    ascii(34, 'i', 'I'),
    ascii(35, 'p', 'P'),
    named(36, 0xff0d, Qt::Key_Return),
    ascii(37, 'l', 'L'),
    ascii(38, 'j', 'J'),
    ascii(39, '\'', '"'),
    ascii(40, 'k', 'K'),
    ascii(41, ';', ':'),
    ascii(42, '\\', '|'),
    ascii(43, ',', '<'),
    ascii(44, '/', '?'),
    ascii(45, 'n', 'N'),
    ascii(46, 'm', 'M'),
    ascii(47, '.', '>'),
    named(48, 0xff09, Qt::Key_Tab),
    ascii(49, ' ', ' '),
    ascii(50, '`', '~'),
    named(51, 0xff08, Qt::Key_Backspace),
    named(53, 0xff1b, Qt::Key_Escape),
    named(96, 0xffc2, Qt::Key_F5),
    named(97, 0xffc3, Qt::Key_F6),
    named(98, 0xffc4, Qt::Key_F7),
    named(99, 0xffc0, Qt::Key_F3),
    named(100, 0xffc5, Qt::Key_F8),
    named(101, 0xffc6, Qt::Key_F9),
    named(103, 0xffc8, Qt::Key_F11),
    named(105, 0xffca, Qt::Key_F13),
    named(106, 0xffcd, Qt::Key_F16),
    named(107, 0xffcb, Qt::Key_F14),
    named(109, 0xffc7, Qt::Key_F10),
    named(111, 0xffc9, Qt::Key_F12),
    named(113, 0xffcc, Qt::Key_F15),
    named(114, 0xff63, Qt::Key_Insert),
    named(115, 0xff50, Qt::Key_Home),
    named(116, 0xff55, Qt::Key_PageUp),
    named(117, 0xffff, Qt::Key_Delete),
    named(118, 0xffc1, Qt::Key_F4),
    named(119, 0xff57, Qt::Key_End),
    named(120, 0xffbf, Qt::Key_F2),
    named(121, 0xff56, Qt::Key_PageDown),
    named(122, 0xffbe, Qt::Key_F1),
    named(123, 0xff51, Qt::Key_Left),
    named(124, 0xff53, Qt::Key_Right),
    named(125, 0xff54, Qt::Key_Down),
    named(126, 0xff52, Qt::Key_Up),
};

// The keypad's keys have codes of their own. Qt reports them as the main keys with the
// keypad modifier: the digit with Num Lock on, the movement key with it off.
constexpr KeyRow keypad(int macKeyCode, quint32 keysym, int qtKey, int qtKeyWithoutNumLock)
{
    // The field for the shifted key holds the movement key here: code 83 stores Qt::Key_1 and
    // Qt::Key_End, so either state of Num Lock leads back to 83.
    return {macKeyCode, keysym, qtKey, qtKeyWithoutNumLock};
}

// Digits and keys such as Qt::Key_Delete also occur in keyTable, so merging the two tables would
// make the lookups by Qt key return the main key for them.
constexpr std::array keypadTable {
    keypad(65, 0xffae, Qt::Key_Period, Qt::Key_Delete),
    keypad(67, 0xffaa, Qt::Key_Asterisk, Qt::Key_Asterisk),
    keypad(69, 0xffab, Qt::Key_Plus, Qt::Key_Plus),
    keypad(75, 0xffaf, Qt::Key_Slash, Qt::Key_Slash),
    keypad(76, 0xff8d, Qt::Key_Enter, Qt::Key_Enter),
    keypad(78, 0xffad, Qt::Key_Minus, Qt::Key_Minus),
    keypad(81, 0xffbd, Qt::Key_Equal, Qt::Key_Equal),
    keypad(82, 0xffb0, Qt::Key_0, Qt::Key_Insert),
    keypad(83, 0xffb1, Qt::Key_1, Qt::Key_End),
    keypad(84, 0xffb2, Qt::Key_2, Qt::Key_Down),
    keypad(85, 0xffb3, Qt::Key_3, Qt::Key_PageDown),
    keypad(86, 0xffb4, Qt::Key_4, Qt::Key_Left),
    keypad(87, 0xffb5, Qt::Key_5, Qt::Key_Clear),
    keypad(88, 0xffb6, Qt::Key_6, Qt::Key_Right),
    keypad(89, 0xffb7, Qt::Key_7, Qt::Key_Home),
    keypad(91, 0xffb8, Qt::Key_8, Qt::Key_Up),
    keypad(92, 0xffb9, Qt::Key_9, Qt::Key_PageUp),
};

// Null when no table has the code. The spans let one loop walk two arrays of different length, and
// the returned pointer stays valid because the tables have static storage.
const KeyRow *rowOf(int macKeyCode)
{
    for (const std::span<const KeyRow> table :
        {std::span<const KeyRow>(keyTable), std::span<const KeyRow>(keypadTable)}) {
        for (const KeyRow &row : table) {
            if (row.macKeyCode == macKeyCode)
                return &row;
        }
    }
    return nullptr;
}

} // namespace

std::optional<quint32> keysymOf(int macKeyCode)
{
    if (const KeyRow *row = rowOf(macKeyCode))
        return row->keysym;
    return std::nullopt;
}

// Gives the unshifted key, or the Num Lock one on the keypad: 18 yields Qt::Key_1, not
// Qt::Key_Exclam.
std::optional<int> qtKeyOf(int macKeyCode)
{
    if (const KeyRow *row = rowOf(macKeyCode))
        return row->qtKey;
    return std::nullopt;
}

std::optional<int> macKeyCodeOfQtKey(int qtKey)
{
    for (const KeyRow &row : keyTable) {
        // With Shift held, the 1 key of a US layout arrives as Qt::Key_Exclam; testing both fields
        // gives 18 either way.
        if (row.qtKey == qtKey || row.qtShiftedKey == qtKey)
            return row.macKeyCode;
    }
    return std::nullopt;
}

// Meant for key events that carry the keypad modifier: Qt::Key_1 gives 83 here but 18 from
// macKeyCodeOfQtKey(), and nothing in the argument tells the two apart.
std::optional<int> macKeyCodeOfKeypadQtKey(int qtKey)
{
    for (const KeyRow &row : keypadTable) {
        if (row.qtKey == qtKey || row.qtShiftedKey == qtKey)
            return row.macKeyCode;
    }
    return std::nullopt;
}

} // namespace MacKeyCodes
