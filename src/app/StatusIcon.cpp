#include "StatusIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace StatusIcon {

QIcon create()
{
    QSvgRenderer renderer(QString::fromLatin1(resourcePath));
    QIcon icon;
    // Up to the welcome page's 80 points, also on a doubled scale.
    for (const int size : {16, 22, 24, 32, 48, 64, 80, 160}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace StatusIcon
