/*
 * Paints a rounded rectangle from colour callbacks that run again at each paint, with the panel
 * passed in so that they can read its palette. The setters store the new values and call update(),
 * so a change appears at the next paint event.
 */
#include "views/settings/RoundedPanel.h"

#include <QPainter>
#include <QPainterPath>

RoundedPanel::RoundedPanel(qreal radius, Fill fill, QWidget *parent)
    : QWidget(parent)
    , m_radius(radius)
    , m_fill(std::move(fill))
{
}

void RoundedPanel::setFill(Fill fill)
{
    m_fill = std::move(fill);
    update();
}

void RoundedPanel::setStroke(Stroke stroke, qreal width)
{
    m_stroke = std::move(stroke);
    m_strokeWidth = width;
    update();
}

QColor RoundedPanel::strokeColor() const
{
    // Calling an empty std::function throws, so a panel without a stroke answers transparent,
    // which paintEvent takes as no line.
    return m_stroke ? m_stroke(this) : QColor(Qt::transparent);
}

void RoundedPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(shape, fillColor());
    const QColor stroke = strokeColor();
    if (m_strokeWidth <= 0 || stroke.alpha() == 0)
        return;
    // The outer half of the line falls outside the clip, as on a clipped shape with an overlay.
    painter.setClipPath(shape);
    painter.strokePath(shape, QPen(stroke, m_strokeWidth));
}
