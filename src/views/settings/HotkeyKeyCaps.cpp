/*
 * Builds the list of strings drawn as key caps from an optional key code and a mask of modifier
 * bits. The path is short: keys() takes the glyphs from modifierKeys(), which walks a table in
 * platform order, then appends the name that keyStringFromKeyCode() finds in a hash. That hash is
 * filled on first use and stays constant, so the functions can be called in any order.
 */
#include "views/settings/HotkeyKeyCaps.h"

#include "platform/hotkey/HotkeyEncoding.h"

#include <QHash>
#include <array>
#include <utility>

namespace HotkeyKeyCaps {

namespace {

using Cap = std::pair<quint64, const char *>;

#ifdef Q_OS_MACOS
// The order of the entries is the order of the caps, since modifierKeys() walks the array from
// front to back and sorts nothing. Reordering the entries changes what the user sees, not which
// bits are recognised.
constexpr std::array<Cap, 4> modifierOrder {{
    {HotkeyEncoding::control, "⌃"},
    {HotkeyEncoding::option, "⌥"},
    {HotkeyEncoding::command, "⌘"},
    {HotkeyEncoding::shift, "⇧"},
}};
#else
// Ctrl, Alt, Shift, Super, as the desktop and Qt write key sequences.
constexpr std::array<Cap, 4> modifierOrder {{
    {HotkeyEncoding::command, "⌘"},
    {HotkeyEncoding::option, "⌥"},
    {HotkeyEncoding::shift, "⇧"},
    {HotkeyEncoding::control, "⌃"},
}};
#endif

// The codes number key positions, not characters, so they follow no alphabet and have gaps: 22 is
// "6", 23 is "5", and 10 and 52 have no entry. Code 0 is a real key, "A", so it cannot serve as a
// mark for "no key".
const QHash<int, QString> &keyNames()
{
    // The lambda runs once, at the first call; later calls return a reference to the same hash.
    static const QHash<int, QString> names = [] {
        QHash<int, QString> table {
            {0, QStringLiteral("A")},
            {1, QStringLiteral("S")},
            {2, QStringLiteral("D")},
            {3, QStringLiteral("F")},
            {4, QStringLiteral("H")},
            {5, QStringLiteral("G")},
            {6, QStringLiteral("Z")},
            {7, QStringLiteral("X")},
            {8, QStringLiteral("C")},
            {9, QStringLiteral("V")},
            {11, QStringLiteral("B")},
            {12, QStringLiteral("Q")},
            {13, QStringLiteral("W")},
            {14, QStringLiteral("E")},
            {15, QStringLiteral("R")},
            {16, QStringLiteral("Y")},
            {17, QStringLiteral("T")},
            {18, QStringLiteral("1")},
            {19, QStringLiteral("2")},
            {20, QStringLiteral("3")},
            {21, QStringLiteral("4")},
            {22, QStringLiteral("6")},
            {23, QStringLiteral("5")},
            {24, QStringLiteral("=")},
            {25, QStringLiteral("9")},
            {26, QStringLiteral("7")},
            {27, QStringLiteral("-")},
            {28, QStringLiteral("8")},
            {29, QStringLiteral("0")},
            {30, QStringLiteral("]")},
            {31, QStringLiteral("O")},
            {32, QStringLiteral("U")},
            {33, QStringLiteral("[")},
            {34, QStringLiteral("I")},
            {35, QStringLiteral("P")},
            {36, QStringLiteral("Return")},
            {37, QStringLiteral("L")},
            {38, QStringLiteral("J")},
            {39, QStringLiteral("'")},
            {40, QStringLiteral("K")},
            {41, QStringLiteral(";")},
            {42, QStringLiteral("\\")},
            {43, QStringLiteral(",")},
            {44, QStringLiteral("/")},
            {45, QStringLiteral("N")},
            {46, QStringLiteral("M")},
            {47, QStringLiteral(".")},
            {48, QStringLiteral("Tab")},
            {49, QStringLiteral("Space")},
            {50, QStringLiteral("`")},
            {51, QStringLiteral("Delete")},
            {53, QStringLiteral("Escape")},
            {71, QStringLiteral("Clear")},
            {76, QStringLiteral("Enter")},
            {96, QStringLiteral("F5")},
            {97, QStringLiteral("F6")},
            {98, QStringLiteral("F7")},
            {99, QStringLiteral("F3")},
            {100, QStringLiteral("F8")},
            {101, QStringLiteral("F9")},
            {103, QStringLiteral("F11")},
            {105, QStringLiteral("F13")},
            {106, QStringLiteral("F16")},
            {107, QStringLiteral("F14")},
            {109, QStringLiteral("F10")},
            {111, QStringLiteral("F12")},
            {113, QStringLiteral("F15")},
            {114, QStringLiteral("Help")},
            {115, QStringLiteral("Home")},
            {116, QStringLiteral("Page Up")},
            {117, QStringLiteral("Delete")},
            {118, QStringLiteral("F4")},
            {119, QStringLiteral("End")},
            {120, QStringLiteral("F2")},
            {121, QStringLiteral("Page Down")},
            {122, QStringLiteral("F1")},
            {123, QStringLiteral("Left")},
            {124, QStringLiteral("Right")},
            {125, QStringLiteral("Down")},
            {126, QStringLiteral("Up")},
        };
#ifndef Q_OS_MACOS
        // A PC keyboard labels these two keys so; on a Mac they are Delete and Help.
        table.insert(51, QStringLiteral("Backspace"));
        // insert() replaces the value of a key already in the table: 114 turns from "Help" into
        // "Insert", and 51 from "Delete" into "Backspace", which leaves "Delete" to 117 alone.
        table.insert(114, QStringLiteral("Insert"));
#endif
        return table;
    }();
    return names;
}

} // namespace

std::optional<QString> keyStringFromKeyCode(int keyCode)
{
    // A single lookup that keeps "not found" apart from a name. value() would give an empty string
    // for an unknown code, and so an empty cap.
    const auto it = keyNames().constFind(keyCode);
    if (it == keyNames().constEnd())
        return std::nullopt;
    return *it;
}

QStringList modifierKeys(quint64 modifiers)
{
    QStringList caps;
    // Each bit is tested alone, so bits outside the table are ignored and a mask of 0 gives an
    // empty list. With command and option set, macOS gives "⌥", "⌘" and the other platforms "⌘",
    // "⌥".
    for (const auto &[flag, glyph] : modifierOrder) {
        if (modifiers & flag)
            caps.append(QString::fromUtf8(glyph));
    }
    return caps;
}

QStringList keys(std::optional<int> keyCode, quint64 modifiers)
{
    QStringList caps = modifierKeys(modifiers);
    // Tests whether a code is present, not whether it is non-zero: code 0 with command gives "⌘",
    // "A".
    if (keyCode) {
        if (const std::optional<QString> name = keyStringFromKeyCode(*keyCode))
            caps.append(*name);
    }
    return caps;
}

} // namespace HotkeyKeyCaps
