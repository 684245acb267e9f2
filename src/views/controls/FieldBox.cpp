/*
 * Paints the rounded background and border behind an input and moves the border between rest,
 * hover and focus. Hover comes from the box's own enter and leave events, focus from an event
 * filter on the input being watched. Both setters ignore repeats, store the state and then call
 * moveBorder(), which starts the transitions that paintEvent() reads.
 */
#include "views/controls/FieldBox.h"

#include "views/controls/Theme.h"
#include "views/controls/ValueTransition.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int transitionMs = 150;
constexpr qreal cornerRadius = 8;
} // namespace

FieldBox::FieldBox(QWidget *parent)
    : QWidget(parent)
    , m_borderColor(new ValueTransition(Theme::gray(0.2), this))
    , m_borderWidth(new ValueTransition(1.0, this))
{
    connect(m_borderColor, &ValueTransition::changed, this, qOverload<>(&QWidget::update));
    connect(m_borderWidth, &ValueTransition::changed, this, qOverload<>(&QWidget::update));
}

// Replaces the watched input; null watches none. The focus state is taken over at once, so an
// input that already has focus lights the border, and focusChanged() may be emitted from here.
void FieldBox::watchFocusOf(QWidget *input)
{
    if (m_input)
        m_input->removeEventFilter(this);
    m_input = input;
    if (m_input)
        m_input->installEventFilter(this);
    setFocused(m_input && m_input->hasFocus());
}

QColor FieldBox::borderColor() const
{
    return m_borderColor->color();
}

qreal FieldBox::borderWidth() const
{
    return m_borderWidth->number();
}

void FieldBox::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void FieldBox::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

bool FieldBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_input && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        setFocused(event->type() == QEvent::FocusIn);
    // The filter only observes; returning true would keep the focus event from the input.
    return false;
}

void FieldBox::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    moveBorder();
}

void FieldBox::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    moveBorder();
    // Comes after the state is stored and, thanks to the check above, only on a real change.
    Q_EMIT focusChanged(focused);
}

QColor FieldBox::targetBorderColor() const
{
    // Focus outranks hover, so the pointer does not alter a focused border.
    if (m_focused)
        return Theme::accentAsset();
    return Theme::gray(m_hovered ? 0.4 : 0.2);
}

void FieldBox::moveBorder()
{
    m_borderColor->animateTo(targetBorderColor(), transitionMs);
    m_borderWidth->animateTo(m_focused ? 2.0 : 1.0, transitionMs);
}

void FieldBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The width may be fractional during a transition: at 1.5 the outline is inset by 0.75 and the
    // stroke still ends at the box's edge.
    const qreal width = m_borderWidth->number();
    // The stroke lies inside the box so that no part of it is clipped.
    const QRectF outline = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    QPainterPath path;
    path.addRoundedRect(outline, cornerRadius, cornerRadius);
    painter.fillPath(path, Theme::textBackground(this));
    painter.setPen(QPen(m_borderColor->color(), width));
    painter.drawPath(path);
}
