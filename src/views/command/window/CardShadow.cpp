#include "views/command/window/CardShadow.h"

#include "views/controls/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int softness = 16;
constexpr int drop = 6;
constexpr qreal opacity = 0.3;
} // namespace

QMargins CardShadow::margins()
{
    return {softness, softness - drop, softness, softness + drop};
}

QPixmap CardShadow::draw(QSize card, qreal cornerRadius, qreal devicePixelRatio)
{
    const QMargins reach = margins();
    QPixmap pixmap(QSize(card.width() + reach.left() + reach.right(), card.height() + reach.top() + reach.bottom())
        * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF dropped = QRectF(QPointF(reach.left(), reach.top() + drop), QSizeF(card));
    // Outlines widening step by step, each a little darkening what lies inside it: the shadow
    // fades out towards its edge, the darker the closer to the card.
    for (int spread = softness; spread >= 1; --spread) {
        QPainterPath ring;
        ring.addRoundedRect(
            dropped.adjusted(-spread, -spread, spread, spread), cornerRadius + spread, cornerRadius + spread);
        painter.fillPath(ring, Theme::black(opacity / softness));
    }
    return pixmap;
}
