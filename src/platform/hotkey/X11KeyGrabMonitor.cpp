/*
 * Grabs the hotkey on the X server and reports its presses, leaving out the repeats of a held key.
 * grabsFor() expands a hotkey into concrete grabs, grab() takes them all or none, and m_grabs
 * keeps the list so that presses can be matched and the same grabs released later. Key events
 * arrive through a native event filter on Qt's own connection. m_hotkey is what the user wants and
 * m_grabs what is held; after a keyboard mapping change the first can be set while the second is
 * empty.
 */
#include "X11KeyGrabMonitor.h"

#include "common/ConsoleLog.h"
#include "common/LoggingCategories.h"
#include "platform/hotkey/HotkeyEncoding.h"
#include "platform/hotkey/MacKeyCodes.h"

#include <QCoreApplication>
#include <array>
#include <chrono>
#include <cstdlib>
#include <utility>
#include <xcb/xcb_keysyms.h>

namespace {

// The usual assignment of the X modifier bits: Alt on Mod1, Num Lock on Mod2, Super on Mod4.
constexpr uint16_t altMask = XCB_MOD_MASK_1;
constexpr uint16_t numLockMask = XCB_MOD_MASK_2;
constexpr uint16_t superMask = XCB_MOD_MASK_4;
constexpr uint16_t lockMasks = XCB_MOD_MASK_LOCK | numLockMask;

// Read in both directions, so a hotkey and the event it causes translate alike. Command with shift
// becomes Control|Shift, 0x04|0x01 = 0x05, and 0x05 turns back into the same two flags.
constexpr std::array<std::pair<quint64, uint16_t>, 4> modifierTable {{
    {HotkeyEncoding::command, XCB_MOD_MASK_CONTROL},
    {HotkeyEncoding::option, altMask},
    {HotkeyEncoding::control, superMask},
    {HotkeyEncoding::shift, XCB_MOD_MASK_SHIFT},
}};

// The bits that modifierTable can translate; lock and pointer button bits are left out of the
// reported modifiers.
constexpr uint16_t watchedMasks = XCB_MOD_MASK_CONTROL | altMask | superMask | XCB_MOD_MASK_SHIFT;

uint16_t toXModifiers(quint64 modifiers)
{
    uint16_t result = 0;
    for (const auto &[flag, mask] : modifierTable) {
        if (modifiers & flag)
            result |= mask;
    }
    return result;
}

quint64 fromXModifiers(uint16_t state)
{
    quint64 result = 0;
    for (const auto &[flag, mask] : modifierTable) {
        if (state & mask)
            result |= flag;
    }
    return result;
}

// A held key repeats every few tens of milliseconds; a gap longer than this is a new press
// even if its release was never seen.
constexpr std::chrono::milliseconds repeatGap {1000};

} // namespace

X11KeyGrabMonitor::X11KeyGrabMonitor(xcb_connection_t *connection, QObject *parent)
    : HotkeyMonitor(parent)
    , m_connection(connection)
    , m_keySymbols(xcb_key_symbols_alloc(connection))
{
    // A grab applies to one root window, and each screen has its own.
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it))
        m_roots.append(it.data->root);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11KeyGrabMonitor::~X11KeyGrabMonitor()
{
    // Sends requests on m_connection, so the connection must outlive this object.
    stop();
    // The application object may already be gone when this runs during shutdown.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    xcb_key_symbols_free(m_keySymbols);
}

bool X11KeyGrabMonitor::hasKey(int keyCode) const
{
    const std::optional<quint32> keysym = MacKeyCodes::keysymOf(keyCode);
    if (!keysym)
        return false;
    // The list is allocated by the library, ends with XCB_NO_SYMBOL and must be freed here. Null
    // and an empty list both mean that the current layout has no such key.
    xcb_keycode_t *keycodes = xcb_key_symbols_get_keycode(m_keySymbols, *keysym);
    const bool found = keycodes && *keycodes != XCB_NO_SYMBOL;
    std::free(keycodes);
    return found;
}

QString X11KeyGrabMonitor::accessHelp() const
{
    return QStringLiteral("Another program already uses this key combination. Record a different hotkey in "
                          "Settings, or free it in that program.");
}

QString X11KeyGrabMonitor::inactiveReason() const
{
    return QStringLiteral("Not active: another program uses this combination");
}

// The server compares modifiers exactly, so each lock state needs its own grab. Control+Alt is
// 0x0c and yields 0x0c, 0x0e with Caps Lock, 0x1c with Num Lock and 0x1e with both, for each
// keycode on each root.
QList<X11KeyGrabMonitor::Grab> X11KeyGrabMonitor::grabsFor(const Hotkey &hotkey) const
{
    QList<Grab> grabs;
    const std::optional<quint32> keysym = MacKeyCodes::keysymOf(hotkey.keyCode);
    if (!keysym)
        return grabs;
    xcb_keycode_t *keycodes = xcb_key_symbols_get_keycode(m_keySymbols, *keysym);
    if (!keycodes)
        return grabs;
    const uint16_t base = toXModifiers(hotkey.modifiers);
    // A keysym can sit on several physical keys, and each of them should trigger the hotkey.
    for (const xcb_keycode_t *keycode = keycodes; *keycode != XCB_NO_SYMBOL; ++keycode) {
        for (const xcb_window_t root : m_roots) {
            for (const uint16_t locks : {uint16_t(0), uint16_t(XCB_MOD_MASK_LOCK), numLockMask, lockMasks})
                grabs.append({root, *keycode, uint16_t(base | locks)});
        }
    }
    std::free(keycodes);
    return grabs;
}

// All or nothing: one refused variant fails the whole set, as the hotkey would otherwise depend on
// the lock keys. An empty list, from a key missing in the layout, also counts as failure.
bool X11KeyGrabMonitor::grab(const QList<Grab> &grabs)
{
    if (grabs.isEmpty())
        return false;
    // All requests go out before the first check, so the server handles them together instead of
    // one round trip per grab.
    QList<xcb_void_cookie_t> cookies;
    for (const Grab &g : grabs) {
        // Asynchronous modes keep keyboard and pointer events flowing; a synchronous grab would
        // freeze them until released explicitly.
        cookies.append(xcb_grab_key_checked(
            m_connection, 1, g.root, g.modifiers, g.keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool accepted = true;
    for (const xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t *error = xcb_request_check(m_connection, cookie)) {
            accepted = false;
            std::free(error);
        }
    }
    // Passing the refused grabs too does no harm, since ungrabbing affects only this client's own
    // grabs.
    if (!accepted)
        ungrab(grabs);
    return accepted;
}

void X11KeyGrabMonitor::ungrab(const QList<Grab> &grabs)
{
    for (const Grab &g : grabs)
        xcb_ungrab_key(m_connection, g.keycode, g.root, g.modifiers);
    // Without the flush the requests could wait in the output buffer and the keys would stay
    // grabbed.
    xcb_flush(m_connection);
}

bool X11KeyGrabMonitor::isTrusted(int keyCode, quint64 modifiers)
{
    // Probing the active combination would succeed, and the ungrab() after it would then release
    // the live grab.
    if (m_hotkey)
        return true;
    // The server has no query for a free combination, so it is grabbed for a moment and let go.
    const QList<Grab> probe = grabsFor({keyCode, modifiers});
    if (!grab(probe))
        return false;
    ungrab(probe);
    return true;
}

bool X11KeyGrabMonitor::start(int keyCode, quint64 modifiers)
{
    // The old hotkey goes first and is not restored if the new one is refused.
    stop();
    const Hotkey hotkey {keyCode, modifiers};
    QList<Grab> grabs = grabsFor(hotkey);
    if (!grab(grabs))
        return false;
    m_hotkey = hotkey;
    m_grabs = std::move(grabs);
    m_keyHeld = false;
    return true;
}

void X11KeyGrabMonitor::stop()
{
    ungrab(m_grabs);
    m_grabs.clear();
    m_hotkey.reset();
}

bool X11KeyGrabMonitor::isGrabbedPress(xcb_keycode_t keycode, uint16_t state) const
{
    // m_grabs already holds the lock variants, so an exact comparison is enough: Control+Alt with
    // Num Lock on arrives as 0x1c and equals that variant.
    for (const Grab &g : m_grabs) {
        if (g.keycode == keycode && g.modifiers == (state & 0xff)) // pointer buttons share the field
            return true;
    }
    return false;
}

bool X11KeyGrabMonitor::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (!m_hotkey || eventType != "xcb_generic_event_t")
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    switch (event->response_type & ~0x80) { // the top bit marks events sent by other clients
    case XCB_KEY_PRESS:
        // True keeps the press from Qt. Releases and mapping changes are only observed, so Qt
        // still handles them.
        return handleKeyPress(*reinterpret_cast<xcb_key_press_event_t *>(event));
    case XCB_KEY_RELEASE:
        handleKeyRelease(*reinterpret_cast<xcb_key_release_event_t *>(event));
        return false;
    case XCB_MAPPING_NOTIFY:
        handleMappingNotify(reinterpret_cast<xcb_mapping_notify_event_t *>(event));
        return false;
    default:
        return false;
    }
}

bool X11KeyGrabMonitor::handleKeyPress(const xcb_key_press_event_t &event)
{
    if (!isGrabbedPress(event.detail, event.state))
        return false;
    // Held keys repeat as press after press, or as release-press pairs with one timestamp.
    const bool repeat = (m_keyHeld && std::chrono::milliseconds(event.time - m_lastPressTime) < repeatGap)
        || event.time == m_lastReleaseTime;
    // For a press at 5000 ms, one at 5030 is a repeat, while one at 6500 with no release seen
    // counts as new, 1470 ms being past repeatGap. The times are unsigned 32-bit, so the
    // difference stays right when the server clock wraps.
    m_keyHeld = true;
    // Moved on by repeats too, so the gap is measured from the latest press and a key held for
    // many seconds stays one press.
    m_lastPressTime = event.time;
    if (!repeat)
        Q_EMIT keyPressed(m_hotkey->keyCode, fromXModifiers(event.state & watchedMasks));
    return true;
}

void X11KeyGrabMonitor::handleKeyRelease(const xcb_key_release_event_t &event)
{
    // Matches the keycode alone, because the modifiers may be let go before the key.
    for (const Grab &g : m_grabs) {
        if (g.keycode == event.detail) {
            m_keyHeld = false;
            // A repeat sent as a pair releases and presses at the same time, say 5030; this value
            // exposes it although m_keyHeld is already false.
            m_lastReleaseTime = event.time;
            return;
        }
    }
}

// Needs m_hotkey to be set, which nativeEventFilter() checks before dispatching.
void X11KeyGrabMonitor::handleMappingNotify(xcb_mapping_notify_event_t *event)
{
    if (event->request == XCB_MAPPING_POINTER)
        return;
    // Must come before grabsFor(), which would otherwise look up keycodes in the old mapping.
    xcb_refresh_keyboard_mapping(m_keySymbols, event);
    // The hotkey stays wanted while this mapping lacks its key, so that the next change (back
    // to a layout that has it) grabs it again.
    const bool wasLost = m_grabs.isEmpty();
    // Released by the old keycodes while they are still known; the new mapping may place the key
    // elsewhere.
    ungrab(m_grabs);
    m_grabs = grabsFor(*m_hotkey);
    m_keyHeld = false;
    if (!grab(m_grabs)) {
        // Nothing is held after a failure, and the empty list is what the next change reads as a
        // lost grab.
        m_grabs.clear();
        ConsoleLog::line(
            lcGlobalHotkeyManager(), QStringLiteral("Failed to grab the hotkey after a keyboard mapping change"));
    } else if (wasLost) {
        ConsoleLog::line(
            lcGlobalHotkeyManager(), QStringLiteral("Grabbed the hotkey again after a keyboard mapping change"));
    }
}
