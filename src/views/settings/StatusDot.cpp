/*
 * Paints an antialiased, borderless circle across its fixed square; setColour stores the colour
 * and schedules the repaint in which paintEvent uses it.
 */
#include "views/settings/StatusDot.h"

#include <QPainter>

StatusDot::StatusDot(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(diameter, diameter);
}

void StatusDot::setColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

void StatusDot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colour);
    painter.drawEllipse(QRectF(rect()));
}
