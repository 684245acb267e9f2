/*
 * Builds pointer events by hand and hands them to one widget with QApplication::sendEvent, which
 * runs the handlers before it returns, so a caller can check the result on the next line. press,
 * release and moveTo all pass through mouse, which works out the button field. The checking half
 * grabs the widget with pixel, computes an expected blend with over and compares the two with
 * near.
 */
#pragma once
// Pointer events for driving the controls under the offscreen platform, and pixel checks
// on a grabbed widget.
#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>

namespace ControlEvents {

// A negative x stands for "not given" and picks the widget's centre.
inline void enter(QWidget *widget, QPoint at = {-1, -1})
{
    const QPointF point = at.x() < 0 ? QRectF(widget->rect()).center() : QPointF(at);
    QEnterEvent event(point, point, widget->mapToGlobal(point));
    QApplication::sendEvent(widget, &event);
}

inline void leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

inline void mouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons = Qt::LeftButton)
{
    const QPointF point(at);
    // A move is caused by no button; a button held during a drag travels in buttons instead.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, point, widget->mapToGlobal(point), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void press(QWidget *widget, QPoint at)
{
    mouse(widget, QEvent::MouseButtonPress, at);
}
inline void release(QWidget *widget, QPoint at)
{
    // Qt reports the buttons still down after the event, so a release passes none.
    mouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}
inline void moveTo(QWidget *widget, QPoint at, Qt::MouseButtons buttons = Qt::NoButton)
{
    mouse(widget, QEvent::MouseMove, at, buttons);
}

inline QColor pixel(QWidget *widget, QPoint at)
{
    // The grabbed image is in device pixels: at a ratio of 2, point (3, 4) reads pixel (6, 8).
    return widget->grab().toImage().pixelColor(at * widget->devicePixelRatioF());
}

// The colour a translucent colour gives over an opaque background.
inline QColor over(const QColor &top, const QColor &background)
{
    // Black at alpha 0.5 over white gives 0 * 0.5 + 1 * 0.5 = 0.5 in each channel, and the result
    // is opaque.
    const qreal a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + background.redF() * (1 - a)),
        float(top.greenF() * a + background.greenF() * (1 - a)), float(top.blueF() * a + background.blueF() * (1 - a)));
}

// Alpha is ignored, and a channel that differs by exactly the tolerance still passes.
inline bool near(const QColor &actual, const QColor &expected, int tolerance = 3)
{
    return qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance
        && qAbs(actual.blue() - expected.blue()) <= tolerance;
}

} // namespace ControlEvents
