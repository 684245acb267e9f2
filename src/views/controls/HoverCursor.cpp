/*
 * Watches a widget through an event filter and sets its cursor on enter, move and leave events.
 * The helper is a child of the widget and is deleted with it, which keeps the plain pointer valid.
 * The filter returns false throughout, so the widget still handles each event itself.
 */
#include "views/controls/HoverCursor.h"

#include <QEvent>
#include <QWidget>

HoverCursor::HoverCursor(QWidget *widget, Qt::CursorShape shape)
    : QObject(widget)
    , m_widget(widget)
    , m_shape(shape)
{
    // Without this attribute Qt sends the widget no HoverEnter, HoverMove or HoverLeave events.
    widget->setAttribute(Qt::WA_Hover);
    widget->installEventFilter(this);
}

void HoverCursor::setActive(bool active)
{
    m_active = active;
    if (!active)
        m_widget->setCursor(Qt::ArrowCursor);
    else if (m_widget->underMouse())
        m_widget->setCursor(m_shape);
}

bool HoverCursor::eventFilter(QObject *, QEvent *event)
{
    if (!m_active)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        m_widget->setCursor(m_shape);
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        m_widget->setCursor(Qt::ArrowCursor);
        break;
    default:
        break;
    }
    return false;
}
