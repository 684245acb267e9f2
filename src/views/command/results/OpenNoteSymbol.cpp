/*
 * Paints a stroked rounded square with an arrow across it, centred in whatever area the widget is
 * given and coloured by its owner.
 */
#include "views/command/results/OpenNoteSymbol.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

OpenNoteSymbol::OpenNoteSymbol(int pixelSize, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_pixelSize(pixelSize)
    , m_color(color)
{
    // Clicks and hovering go to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OpenNoteSymbol::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void OpenNoteSymbol::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal size = m_pixelSize;
    QRectF box((width() - size) / 2, (height() - size) / 2, size, size);
    // A size of 12 gives a 1.2 wide pen; below 10 the pen stays at 1.
    const qreal stroke = std::max(size / 10, 1.0);
    painter.setPen(QPen(m_color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // Half the pen falls outside its path, so the box gives up that half on each side: 12 becomes
    // 10.8.
    box.adjust(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    painter.drawRoundedRect(box, size * 0.22, size * 0.22);
    const auto at
        = [&box](qreal x, qreal y) { return QPointF(box.left() + x * box.width(), box.top() + y * box.height()); };
    painter.drawLine(at(0.32, 0.68), at(0.68, 0.32));
    const QPointF head[] = {at(0.40, 0.32), at(0.68, 0.32), at(0.68, 0.60)};
    painter.drawPolyline(head, 3);
}
