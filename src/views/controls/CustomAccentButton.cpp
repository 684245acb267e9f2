/*
 * Paints a button background as a gradient whose two end colours are animated separately. The
 * gradient methods give the target for the button's present state, moveLook sends both transitions
 * there over the same time, and paintBackground draws the colours reached so far, each change
 * having asked for a repaint.
 */
#include "views/controls/CustomAccentButton.h"

#include "views/controls/Theme.h"
#include "views/controls/ValueTransition.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

CustomAccentButton::CustomAccentButton(const QString &title, ButtonSize size, QWidget *parent)
    : TextButton(title, size, parent)
    , m_start(new ValueTransition(gradientStart(), this))
    , m_end(new ValueTransition(gradientEnd(), this))
{
    connect(m_start, &ValueTransition::changed, this, qOverload<>(&QWidget::update));
    connect(m_end, &ValueTransition::changed, this, qOverload<>(&QWidget::update));
}

QColor CustomAccentButton::titleColor() const
{
    return Theme::white();
}

QColor CustomAccentButton::gradientStart() const
{
    if (!isEnabled())
        return Theme::gray();
    if (isPressed())
        return Theme::withOpacity(Theme::accentAsset(), 0.8);
    if (isHovered())
        return Theme::withOpacity(Theme::accentAsset(), 0.9);
    return Theme::accentAsset();
}

QColor CustomAccentButton::gradientEnd() const
{
    if (!isEnabled())
        return Theme::gray();
    if (isPressed())
        return Theme::withOpacity(Theme::accentAsset(), 0.6);
    if (isHovered())
        return Theme::withOpacity(Theme::accentAsset(), 0.7);
    return Theme::withOpacity(Theme::accentAsset(), 0.8);
}

void CustomAccentButton::moveLook(int durationMs)
{
    m_start->animateTo(gradientStart(), durationMs);
    m_end->animateTo(gradientEnd(), durationMs);
}

void CustomAccentButton::paintBackground(QPainter &painter, const QRectF &frame, qreal radius)
{
    // The gradient runs from corner to corner of the frame passed in, so it stretches with the
    // button's size.
    QLinearGradient gradient(frame.topLeft(), frame.bottomRight());
    gradient.setColorAt(0.0, m_start->color());
    gradient.setColorAt(1.0, m_end->color());
    QPainterPath path;
    path.addRoundedRect(frame, radius, radius);
    painter.fillPath(path, gradient);
}
