#pragma once
// The stored hotkey names its key by macOS virtual key code (the ANSI layout's positions).
// This is the one table from those codes to the X keysym and the Qt key of the same key.
#include <QtGlobal>
#include <optional>

namespace MacKeyCodes {

std::optional<quint32> keysymOf(int macKeyCode);
std::optional<int> qtKeyOf(int macKeyCode);
// Accepts the key with or without Shift on a US layout ('!' is the 1 key), since Qt
// reports the shifted symbol of a key pressed with Shift.
std::optional<int> macKeyCodeOfQtKey(int qtKey);
// The same for a key that Qt reports with the keypad modifier.
std::optional<int> macKeyCodeOfKeypadQtKey(int qtKey);

} // namespace MacKeyCodes
