/*
 * Draws a symbol in two passes: a solid disc or triangle in the requested colour, then the mark
 * erased from it, so that the background shows through. shapeOf() maps the name to an outline and
 * a mark, and both are drawn from fractions of the size.
 */
#include "views/controls/CutOutSymbol.h"

#include <QPainter>
#include <QPainterPath>

namespace {

enum class Mark { check, cross, exclamation };

struct Shape {
    bool triangle;
    Mark mark;
};

std::optional<Shape> shapeOf(const QString &symbolName)
{
    if (symbolName == QLatin1String("checkmark.circle.fill"))
        return Shape {false, Mark::check};
    if (symbolName == QLatin1String("xmark.circle.fill"))
        return Shape {false, Mark::cross};
    if (symbolName == QLatin1String("exclamationmark.triangle.fill"))
        return Shape {true, Mark::exclamation};
    return std::nullopt;
}

QPainterPath outline(bool triangle, qreal size)
{
    QPainterPath path;
    if (!triangle) {
        path.addEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
        return path;
    }
    // At size 20 the corners are (10, 1.6), (19.2, 18) and (0.8, 18).
    path.moveTo(size / 2, size * 0.08);
    path.lineTo(size * 0.96, size * 0.9);
    path.lineTo(size * 0.04, size * 0.9);
    path.closeSubpath();
    return path;
}

void cutMark(QPainter &painter, Mark mark, qreal size)
{
    // Clear mode erases whatever the pen touches, so the pen's black never shows. The fill must
    // already be there.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    // The floor keeps small marks legible: size 20 gives 2.4, but size 10 would give 1.2 and gets
    // 1.5.
    QPen pen(Qt::black, std::max(size * 0.12, 1.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const auto at = [size](qreal x, qreal y) { return QPointF(x * size, y * size); };
    switch (mark) {
    case Mark::check: {
        const QPointF points[] = {at(0.28, 0.52), at(0.44, 0.68), at(0.72, 0.36)};
        painter.drawPolyline(points, 3);
        break;
    }
    case Mark::cross:
        painter.drawLine(at(0.35, 0.35), at(0.65, 0.65));
        painter.drawLine(at(0.65, 0.35), at(0.35, 0.65));
        break;
    case Mark::exclamation:
        painter.drawLine(at(0.5, 0.38), at(0.5, 0.6));
        // The round cap turns the point into a dot as wide as the stroke.
        painter.drawPoint(at(0.5, 0.75));
        break;
    }
}

} // namespace

std::optional<QPixmap> CutOutSymbol::pixmap(
    const QString &symbolName, int pixelSize, const QColor &color, qreal devicePixelRatio)
{
    const std::optional<Shape> shape = shapeOf(symbolName);
    if (!shape || pixelSize <= 0)
        return std::nullopt;
    // Size 20 at ratio 1.5 allocates 30 by 30 device pixels; with the ratio set before painting
    // begins, the drawing code still works in 0 to 20.
    QPixmap pixmap(QSize(pixelSize, pixelSize) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's content is undefined, and this also gives it the alpha channel that the
    // erasing needs.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal size = pixelSize;
    // The triangle's corners are rounded by a stroke of the fill's colour along its outline.
    painter.setPen(shape->triangle ? QPen(color, size * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) : Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(outline(shape->triangle, size));
    cutMark(painter, shape->mark, size);
    return pixmap;
}
