#include "StatusIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace StatusIcon {

QIcon create()
{
    QIcon icon;
    // Up to the welcome page's 80 points, also on a doubled scale.
    for (const int size : {16, 22, 24, 32, 48, 64, 80, 160}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF outer(0.5, 0.5, size - 1.0, size - 1.0);
        const qreal ring = size * 0.28;
        QPainterPath path;
        path.addEllipse(outer);
        path.addEllipse(outer.adjusted(ring, ring, -ring, -ring));
        path.addEllipse(outer.adjusted(ring * 1.45, ring * 1.45, -ring * 1.45, -ring * 1.45));
        painter.fillPath(path, QColor::fromRgbF(0.545f, 0.424f, 0.933f));
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace StatusIcon
