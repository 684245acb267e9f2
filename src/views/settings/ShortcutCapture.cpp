/*
 * Filters the key events of the whole application for as long as the object lives. The constructor
 * suspends the global hotkey and installs the filter; the destructor undoes both in reverse order.
 * Modifier keys are reported as the set now held and travel on, while other recordable keys are
 * reported once per press and swallowed.
 */
#include "views/settings/ShortcutCapture.h"

#include "platform/hotkey/GlobalHotkeyManager.h"
#include "platform/hotkey/HotkeyEncoding.h"
#include "platform/hotkey/MacKeyCodes.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

// The modifier that a modifier key itself sets; std::nullopt for every other key.
std::optional<Qt::KeyboardModifier> modifierOfKey(int key)
{
    switch (key) {
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return Qt::MetaModifier;
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return Qt::NoModifier; // changes the flags, but none of the four
    default:
        return std::nullopt;
    }
}

// These keys keep their usual effect in the window during a recording, and so can't be recorded
// themselves.
bool passesThrough(int key)
{
    return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape;
}

} // namespace

ShortcutCapture::ShortcutCapture(GlobalHotkeyManager &hotkeys, Handlers handlers, QObject *parent)
    : QObject(parent)
    , m_hotkeys(hotkeys)
    , m_handlers(std::move(handlers))
{
    m_hotkeys.suspendMonitoring();
    QCoreApplication::instance()->installEventFilter(this);
}

ShortcutCapture::~ShortcutCapture()
{
    QCoreApplication::instance()->removeEventFilter(this);
    m_hotkeys.resumeMonitoring();
}

// Qt gives a digit the same key value on the keypad and in the main row; KeypadModifier alone
// tells them apart, so it picks the table. A key found in neither gives 0.
int ShortcutCapture::macKeyCodeOf(const QKeyEvent &event)
{
    const std::optional<int> code = (event.modifiers() & Qt::KeypadModifier)
        ? MacKeyCodes::macKeyCodeOfKeypadQtKey(event.key())
        : MacKeyCodes::macKeyCodeOfQtKey(event.key());
    return code.value_or(0);
}

// Returning true ends an event here, and false lets it go on to its receiver. Qt sends a
// ShortcutOverride ahead of the KeyPress for the same key, so a single press can pass through here
// twice.
bool ShortcutCapture::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    const int key = keyEvent->key();
    if (const std::optional<Qt::KeyboardModifier> own = modifierOfKey(key)) {
        // The KeyPress that follows reports the modifier, so reporting here too would count it
        // twice.
        if (type == QEvent::ShortcutOverride)
            return false;
        // Whether a modifier key's own event already counts it differs between platforms.
        Qt::KeyboardModifiers held = keyEvent->modifiers();
        // The key's own bit is forced to match the event. With Control held, pressing Shift
        // reports Control and Shift, and releasing Shift reports Control alone, whatever the
        // platform put in the event. NoModifier has no bits, so Caps Lock leaves the set as it is.
        held.setFlag(*own, type == QEvent::KeyPress);
        m_handlers.modifiersChanged(HotkeyEncoding::fromQtModifiers(held));
        return false;
    }
    if (type == QEvent::KeyRelease || passesThrough(key))
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Claimed, so that no shortcut of the window takes the key before it is recorded.
        event->accept();
        return true;
    }
    m_handlers.keyDown(macKeyCodeOf(*keyEvent), HotkeyEncoding::fromQtModifiers(keyEvent->modifiers()));
    return true;
}
