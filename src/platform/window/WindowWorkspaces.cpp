/*
 * Asks an X11 window manager to keep a window on all desktops, first through a property on the
 * window and then through a message with the same value. It gives up quietly when Qt is not
 * running on X11 or the atom cannot be obtained.
 */
#include "platform/window/WindowWorkspaces.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef MIRVALE_HAVE_XCB
#include <xcb/xcb.h>

#include <cstring>
#include <memory>

namespace {
constexpr quint32 allDesktops = 0xFFFFFFFF;

xcb_atom_t desktopAtom(xcb_connection_t *connection)
{
    static const char name[] = "_NET_WM_DESKTOP";
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, std::strlen(name), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}
} // namespace
#endif

void WindowWorkspaces::showOnAllWorkspaces(QWidget *window)
{
#ifdef MIRVALE_HAVE_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    const xcb_atom_t atom = desktopAtom(connection);
    if (atom == XCB_ATOM_NONE)
        return;
    // winId() creates the native window if there is none yet, so the property has a window to be
    // set on.
    const auto id = xcb_window_t(window->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom, XCB_ATOM_CARDINAL, 32, 1, &allDesktops);

    xcb_client_message_event_t request;
    // The event is sent as raw bytes, so the fields not set below must be zero rather than
    // whatever was on the stack.
    std::memset(&request, 0, sizeof request);
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = atom;
    request.data.data32[0] = allDesktops;
    request.data.data32[1] = 1; // from an ordinary application
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // The message goes to the root window, where a window manager listens with these two masks;
    // request.window tells it which window is meant.
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char *>(&request));
    xcb_flush(connection);
#else
    Q_UNUSED(window);
#endif
}
