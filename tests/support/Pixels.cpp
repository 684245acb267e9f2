/*
 * Maps logical areas to device pixels, scans those one by one and maps found bounds back.
 * deviceRect() serves the three area scans and clips to the image, so an area outside it yields no
 * pixels. inkGivenRoom() renders the widget itself and passes the image to inkBounds(), while
 * contrast() works on colours alone.
 */
#include "Pixels.h"

#include <QHash>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace Pixels {

namespace {
// Rounds outward, so partly covered device pixels count. QRect's right and bottom are inclusive,
// hence the + 1 and - 1: at ratio 1.5, logical column 1 alone becomes device columns 1 to 2.
QRect deviceRect(const QImage &grab, const QRect &area)
{
    const qreal ratio = grab.devicePixelRatio();
    const QRect device(QPoint(int(std::floor(area.left() * ratio)), int(std::floor(area.top() * ratio))),
        QPoint(int(std::ceil((area.right() + 1) * ratio)) - 1, int(std::ceil((area.bottom() + 1) * ratio)) - 1));
    return device & grab.rect();
}
} // namespace

QImage grab(QWidget *widget)
{
    return widget->grab().toImage();
}

QColor at(const QImage &grab, QPoint point)
{
    const qreal ratio = grab.devicePixelRatio();
    // The half aims at the middle: at ratio 2, logical 1 gives 1.5 * 2 = 3. Nothing is clipped
    // here, so the point must lie inside the image.
    return grab.pixelColor(int(std::floor((point.x() + 0.5) * ratio)), int(std::floor((point.y() + 0.5) * ratio)));
}

bool anyIn(const QImage &grab, const QRect &area, const std::function<bool(const QColor &)> &test)
{
    const QRect device = deviceRect(grab, area);
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x) {
            if (test(grab.pixelColor(x, y)))
                return true;
        }
    }
    return false;
}

QColor commonest(const QImage &grab, const QRect &area)
{
    const QRect device = deviceRect(grab, area);
    QHash<QRgb, int> counts;
    QRgb best = 0;
    int bestCount = 0;
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x) {
            const QRgb rgb = grab.pixel(x, y);
            const int count = ++counts[rgb];
            // On a tie, the colour that reached the count first stays.
            if (count > bestCount) {
                best = rgb;
                bestCount = count;
            }
        }
    }
    // An area without pixels gives fully transparent black.
    return QColor::fromRgba(best);
}

QRect inkBounds(const QImage &grab, const QRect &area, const QColor &background, int tolerance)
{
    const qreal ratio = grab.devicePixelRatio();
    const QRect device = deviceRect(grab, area);
    const int backgroundGray = qGray(background.rgb());
    QRect ink;
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x) {
            // Only gray counts, so a different hue of equal gray is no ink. On white (255) with
            // tolerance 8, gray 247 is background and 246 is ink.
            if (std::abs(qGray(grab.pixel(x, y)) - backgroundGray) > tolerance)
                ink |= QRect(x, y, 1, 1);
        }
    }
    if (ink.isEmpty())
        return {};
    // Rounds outward again: device columns 3 to 4 at ratio 2 become logical 1 to 2.
    return QRect(QPoint(int(std::floor(ink.left() / ratio)), int(std::floor(ink.top() / ratio))),
        QPoint(int(std::ceil((ink.right() + 1) / ratio)) - 1, int(std::ceil((ink.bottom() + 1) / ratio)) - 1));
}

} // namespace Pixels

QRect Pixels::inkGivenRoom(QWidget *widget, int room)
{
    const QSize own = widget->size();
    // A height of 20 with room 5 becomes 30. The bounds returned are in this taller widget's
    // coordinates, with room not subtracted.
    widget->resize(own.width(), own.height() + 2 * room);
    const qreal ratio = widget->devicePixelRatioF();
    QImage tall(widget->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    tall.setDevicePixelRatio(ratio);
    tall.fill(Qt::white);
    // DrawChildren alone leaves out the window background, so the white fill stays behind the ink
    // and can serve as the background colour below.
    widget->render(&tall, QPoint(), QRegion(), QWidget::DrawChildren);
    widget->resize(own);
    // The widget has its own size again by now, so the extra height is added once more to cover
    // the whole image.
    return inkBounds(tall, QRect(QPoint(), widget->size() + QSize(0, 2 * room)), Qt::white);
}

namespace {

// Undoes the sRGB curve for each channel before weighting; the weights add up to 1, so white gives
// 1 and black 0.
double luminance(const QColor &color)
{
    const auto linear
        = [](double value) { return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

} // namespace

double Pixels::contrast(const QColor &a, const QColor &b)
{
    // Sorting the two makes the order of the arguments irrelevant; white and black give 1.05 /
    // 0.05 = 21.
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}
