#pragma once
// The key caps that show a stored hotkey: the modifier glyphs of its bits, in the order the
// platform writes key combinations, then the name of its macOS key code when it has one.
// The caps draw each glyph under the platform's own name ("Ctrl", "Alt", ...).
#include <QStringList>
#include <optional>

namespace HotkeyKeyCaps {

std::optional<QString> keyStringFromKeyCode(int keyCode);
QStringList modifierKeys(quint64 modifiers);
// No key code, or one without a name, gives the modifier caps alone.
QStringList keys(std::optional<int> keyCode, quint64 modifiers);

} // namespace HotkeyKeyCaps
