#pragma once
// The stored hotkey: a macOS virtual key code and macOS modifier flags, with their defaults,
// the exact-match rule, and the mapping of the flags to the keyboard's modifiers here
// (command is Ctrl, option is Alt, control is Super, shift is Shift).
#include <QString>
#include <Qt>

namespace HotkeyEncoding {

inline constexpr quint64 shift = 0x20000;
inline constexpr quint64 control = 0x40000;
inline constexpr quint64 option = 0x80000;
inline constexpr quint64 command = 0x100000;
// The only modifier bits a hotkey ever holds.
inline constexpr quint64 modifierMask = 0x1E0000;

inline constexpr int defaultKeyCode = 11; // B
inline constexpr quint64 defaultModifiers = command | option;

// A stored key code below 1 stands for B; stored modifiers below 1 for Command+Option.
int effectiveKeyCode(int storedKeyCode);
quint64 effectiveModifiers(quint64 storedModifiers);

struct Combination {
    int keyCode;
    quint64 modifiers;
};

// A combination the recorder could not have saved: without Ctrl, Alt or Super it would take a
// plain key from every program, and a code outside the key table names no key.
enum class Problem { none, noModifier, noKey };
Problem problemOf(int keyCode, quint64 modifiers);

// What the stored values stand for: their defaults first, and the whole default Ctrl+Alt+B
// where the combination has a problem.
Combination inForce(int storedKeyCode, quint64 storedModifiers);

// A press matches when its key is the hotkey's in force and its modifiers, under the mask,
// are that hotkey's exactly.
bool matches(int keyCode, quint64 modifiers, int hotkeyKeyCode, quint64 hotkeyModifiers);

Qt::KeyboardModifiers toQtModifiers(quint64 modifiers);
quint64 fromQtModifiers(Qt::KeyboardModifiers modifiers);

} // namespace HotkeyEncoding
