/*
 * Derives one pressed flag from a widget's mouse and enabled events and signals its changes. As an
 * event filter it runs before the widget's own handlers, so listeners learn of a press or release
 * before the widget reacts to it. It consumes nothing.
 */
#include "views/controls/PressTracker.h"

#include <QMouseEvent>
#include <QWidget>

PressTracker::PressTracker(QWidget *widget)
    : QObject(widget)
    , m_widget(widget)
{
    widget->installEventFilter(this);
}

bool PressTracker::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // The second press of a double click arrives as this event instead of a MouseButtonPress.
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            setPressed(true);
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            setPressed(false);
        break;
    case QEvent::EnabledChange:
        // A widget that turns disabled gets no release; it must not stay pressed.
        if (!m_widget->isEnabled())
            setPressed(false);
        break;
    default:
        break;
    }
    return false;
}

void PressTracker::setPressed(bool pressed)
{
    // Signals real changes only, so disabling a widget that is not pressed stays silent.
    if (pressed == m_pressed)
        return;
    // Stored before the signal, because listeners may read isPressed() while handling it.
    m_pressed = pressed;
    Q_EMIT pressedChanged(pressed);
}
