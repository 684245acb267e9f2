/*
 * Asks the X server through XCB whether a compositor runs, and limits the part of a window that
 * takes the pointer. Both functions begin by getting Qt's X11 connection; without one, compositing
 * is taken as active and the input region is left alone. Setting the region also needs the XCB
 * shape extension at build time.
 */
#include "platform/window/WindowShape.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef MIRVALE_HAVE_XCB
#include <xcb/xcb.h>
#ifdef MIRVALE_HAVE_XCB_SHAPE
#include <xcb/shape.h>
#endif

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

xcb_connection_t *x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// XCB allocates its replies with malloc, so they must be released with free, not delete.
template<typename Reply> using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t compositorSelection(xcb_connection_t *connection)
{
    // Asked once: the name never changes, and the answer is the server's for the whole session.
    static const xcb_atom_t atom = [connection] {
        static const char name[] = "_NET_WM_CM_S0";
        const ReplyPointer<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }();
    return atom;
}

} // namespace
#endif

bool WindowShape::compositingActive()
{
#ifdef MIRVALE_HAVE_XCB
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return true;
    const xcb_atom_t selection = compositorSelection(connection);
    if (selection == XCB_ATOM_NONE)
        return false;
    // Unlike the atom, the owner is asked for on each call, since a compositor can start or stop
    // during the session. A failed request counts as no compositor.
    const ReplyPointer<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr), &std::free);
    return reply && reply->owner != XCB_WINDOW_NONE;
#else
    return true;
#endif
}

void WindowShape::setInputRegion(QWidget *window, const QRegion &region)
{
#if defined(MIRVALE_HAVE_XCB) && defined(MIRVALE_HAVE_XCB_SHAPE)
    xcb_connection_t *connection = x11Connection();
    // winId() would create a native window that does not exist yet. A region given before creation
    // is not remembered, so it has to be set again afterwards.
    if (!connection || !window->testAttribute(Qt::WA_WState_Created))
        return;
    const auto id = xcb_window_t(window->winId());
    // Setting no mask removes the input shape; a list of zero rectangles would instead leave the
    // window with no place that takes the pointer.
    if (region.isEmpty()) {
        xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, id, 0, 0, XCB_NONE);
        xcb_flush(connection);
        return;
    }
    // The server counts device pixels.
    const qreal scale = window->devicePixelRatioF();
    std::vector<xcb_rectangle_t> rectangles;
    for (const QRect &rect : region) {
        // Edges are rounded outwards so that no partly covered pixel is lost. QRect::right() is
        // the last pixel inside, hence the + 1: at scale 1.5, x 1 and width 3 give left 1 and
        // right 6, so a width of 5.
        const auto left = qint16(std::floor(rect.left() * scale));
        const auto top = qint16(std::floor(rect.top() * scale));
        const auto right = qint16(std::ceil((rect.right() + 1) * scale));
        const auto bottom = qint16(std::ceil((rect.bottom() + 1) * scale));
        rectangles.push_back({left, top, quint16(right - left), quint16(bottom - top)});
    }
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0,
        quint32(rectangles.size()), rectangles.data());
    xcb_flush(connection);
#else
    Q_UNUSED(window);
    Q_UNUSED(region);
#endif
}
