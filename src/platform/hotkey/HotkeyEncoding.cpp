/*
 * Turns stored hotkey numbers into a usable combination and compares presses with it. The central
 * step is inForce(), which fills in defaults, masks the flags and swaps in the whole default when
 * problemOf() objects. Matching goes through it too, so a press is compared with the same
 * combination a caller gets from inForce(). The functions keep no state.
 */
#include "HotkeyEncoding.h"

#include "platform/hotkey/MacKeyCodes.h"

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

Problem problemOf(int keyCode, quint64 modifiers)
{
    // Shift alone does not count, since Shift with a letter is ordinary typing. Being tested
    // first, a missing modifier is what gets reported when the key is unknown as well.
    if (!(modifiers & (command | option | control)))
        return Problem::noModifier;
    if (!MacKeyCodes::keysymOf(keyCode))
        return Problem::noKey;
    return Problem::none;
}

Combination inForce(int storedKeyCode, quint64 storedModifiers)
{
    // The default is chosen before masking: flags of 0x100 are not below 1, so they stay, become 0
    // under the mask and then fail problemOf(), which leads to the default combination.
    const Combination stored {effectiveKeyCode(storedKeyCode), effectiveModifiers(storedModifiers) & modifierMask};
    if (problemOf(stored.keyCode, stored.modifiers) != Problem::none)
        return {defaultKeyCode, defaultModifiers};
    return stored;
}

bool matches(int keyCode, quint64 modifiers, int hotkeyKeyCode, quint64 hotkeyModifiers)
{
    const Combination hotkey = inForce(hotkeyKeyCode, hotkeyModifiers);
    // Bits outside the mask are ignored in the press: 0x190000 becomes 0x180000 and equals
    // Command+Option, while an extra Shift (0x20000) survives the mask and prevents the match.
    return keyCode == hotkey.keyCode && (modifiers & modifierMask) == hotkey.modifiers;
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

// Modifiers outside the table, such as Qt::KeypadModifier, are dropped, so the result holds only
// bits of modifierMask.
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
