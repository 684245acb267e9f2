#include "views/settings/RoundedPanel.h"

#include <QPainter>
#include <QPainterPath>

RoundedPanel::RoundedPanel(qreal radius, Fill fill, QWidget *parent)
    : QWidget(parent)
    , m_radius(radius)
    , m_fill(std::move(fill))
{
}

void RoundedPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(shape, fillColor());
}
