/*
 * Turns pointer, key and enabled events into flags, clicked() and calls to lookChanged(), which
 * subclasses use to start their animations. The press look comes from the PressTracker, while a
 * separate armed flag decides whether a release counts as a click. The flags are stored before
 * lookChanged() is called, so overrides can read isHovered(), isPressed() and pressScale() for the
 * new target.
 */
#include "views/controls/PressableControl.h"

#include "views/controls/FocusRing.h"
#include "views/controls/HoverCursor.h"
#include "views/controls/PressTracker.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

PressableControl::PressableControl(QWidget *parent)
    : QWidget(parent)
    , m_pressTracker(new PressTracker(this))
    , m_hoverCursor(new HoverCursor(this, Qt::PointingHandCursor))
{
    connect(m_pressTracker, &PressTracker::pressedChanged, this, [this] {
        lookChanged(LookChange::press);
        update();
    });
}

void PressableControl::setKeyboardFocusable(Qt::FocusPolicy policy, qreal ringRadius)
{
    setFocusPolicy(policy);
    FocusRing::attach(this, ringRadius);
}

bool PressableControl::isPressed() const
{
    return m_pressTracker->isPressed();
}

qreal PressableControl::pressScale() const
{
    // Being pressed outranks being hovered. The enabled test is needed because the tracker's
    // filter sees a press before a disabled widget discards it.
    if (isPressed() && isEnabled())
        return 0.95;
    if (isHovered())
        return 1.05;
    return 1.0;
}

// The centre stays fixed: in a 32-pixel frame starting at 0, scale 1.05 moves the left edge to 16
// - 16 * 1.05 = -0.8. The transform stays on the painter until the caller restores it.
void PressableControl::scaleAbout(QPainter &painter, const QRectF &frame, qreal scale)
{
    painter.translate(frame.center());
    painter.scale(scale, scale);
    painter.translate(-frame.center());
}

void PressableControl::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (isEnabled())
        setHovered(true);
}

void PressableControl::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void PressableControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // QWidget passes a double click on to this handler by default, so the second press arms as
    // well and a double click gives two clicks.
    m_armed = true;
    event->accept();
}

void PressableControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The release comes here even outside the widget, since Qt sends it to where the press began;
    // hence the test of the position.
    const bool click = m_armed && isEnabled() && rect().contains(event->position().toPoint());
    m_armed = false;
    event->accept();
    // The signal goes out last, with the armed flag already cleared, so nothing here touches the
    // control after a slot has run.
    if (click)
        Q_EMIT clicked();
}

void PressableControl::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    // A press begun before the change must not become a click after it.
    m_armed = false;
    m_hoverCursor->setActive(isEnabled());
    // Set directly and not through setHovered(), so lookChanged() is called once, as enabled. A
    // control enabled under a resting pointer becomes hovered without a new enter event.
    m_hovered = isEnabled() && underMouse();
    lookChanged(LookChange::enabled);
    update();
}

void PressableControl::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    lookChanged(LookChange::hover);
    update();
}

void PressableControl::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool activates = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    // The keypad modifier is masked out because the number pad's Enter carries it. With any other
    // modifier, such as Ctrl+Return, the key goes to the base class.
    if (!activates || focusPolicy() == Qt::NoFocus || (event->modifiers() & ~Qt::KeypadModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // Repeats of a held key are accepted but do not click, so holding Space clicks once.
    if (isEnabled() && !event->isAutoRepeat())
        Q_EMIT clicked();
}
