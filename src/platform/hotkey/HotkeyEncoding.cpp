#include "HotkeyEncoding.h"

#include <array>
#include <utility>

namespace HotkeyEncoding {

namespace {

// The one place where the stored flags meet the keyboard's modifiers; Qt maps the same way
// on macOS, where Qt::ControlModifier is the Command key.
constexpr std::array<std::pair<quint64, Qt::KeyboardModifier>, 4> modifierTable {{
    {command, Qt::ControlModifier},
    {option, Qt::AltModifier},
    {control, Qt::MetaModifier},
    {shift, Qt::ShiftModifier},
}};

} // namespace

int effectiveKeyCode(int storedKeyCode)
{
    return storedKeyCode < 1 ? defaultKeyCode : storedKeyCode;
}

quint64 effectiveModifiers(quint64 storedModifiers)
{
    return storedModifiers < 1 ? defaultModifiers : storedModifiers;
}

bool matches(int keyCode, quint64 modifiers, int hotkeyKeyCode, quint64 hotkeyModifiers)
{
    return keyCode == effectiveKeyCode(hotkeyKeyCode)
        && (modifiers & modifierMask) == effectiveModifiers(hotkeyModifiers);
}

Qt::KeyboardModifiers toQtModifiers(quint64 modifiers)
{
    Qt::KeyboardModifiers result;
    for (const auto &[flag, qtModifier] : modifierTable) {
        if (modifiers & flag)
            result |= qtModifier;
    }
    return result;
}

quint64 fromQtModifiers(Qt::KeyboardModifiers modifiers)
{
    quint64 result = 0;
    for (const auto &[flag, qtModifier] : modifierTable) {
        if (modifiers & qtModifier)
            result |= flag;
    }
    return result;
}

} // namespace HotkeyEncoding
