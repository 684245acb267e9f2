/*
 * Watches the surface's mouse events and turns a left drag into a window move. A press in an
 * allowed place arms it and records where pointer and window were; the first move past the drag
 * distance hands over to the window system or, if that declines, starts following the pointer. A
 * release resets both flags.
 */
#include "views/command/window/WindowDragMover.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

WindowDragMover::WindowDragMover(QWidget *surface, std::function<bool(const QPoint &)> movesFrom)
    : QObject(surface)
    , m_surface(surface)
    , m_movesFrom(std::move(movesFrom))
{
    surface->installEventFilter(this);
}

bool WindowDragMover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_surface)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<QMouseEvent *>(event);
        m_armed = press->button() == Qt::LeftButton && m_movesFrom(press->position().toPoint());
        m_following = false;
        m_pressGlobal = press->globalPosition().toPoint();
        m_windowStart = m_surface->window()->pos();
        break;
    }
    case QEvent::MouseMove: {
        const auto *move = static_cast<QMouseEvent *>(event);
        if (!m_armed || !(move->buttons() & Qt::LeftButton))
            break;
        // Global positions are needed because the surface moves along with the window, which would
        // distort local ones.
        const QPoint delta = move->globalPosition().toPoint() - m_pressGlobal;
        // The threshold applies only until following begins, so the window can still be dragged
        // back close to its start.
        if (!m_following && delta.manhattanLength() < QApplication::startDragDistance())
            break;
        if (!m_following) {
            QWindow *handle = m_surface->window()->windowHandle();
            // The window manager takes the pointer from here on.
            if (handle && handle->startSystemMove()) {
                m_armed = false;
                break;
            }
            m_following = true;
        }
        // Placed from the recorded start, not step by step: a window from (40, 20) with the
        // pointer moved by (12, 5) goes to (52, 25).
        m_surface->window()->move(m_windowStart + delta);
        break;
    }
    case QEvent::MouseButtonRelease:
        m_armed = false;
        m_following = false;
        break;
    default:
        break;
    }
    // The surface still gets every event; the filter only listens.
    return false;
}
