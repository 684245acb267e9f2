/*
 * Draws a named symbol or a given picture at a fixed size and can bounce it. Both constructors end
 * in setUpBounce(), which lays out the key frames. While the animation runs, its values go into
 * m_scale and ask for a repaint, and paintEvent() applies that scale. An empty symbol name is what
 * selects the picture.
 */
#include "views/onboarding/PageIconView.h"

#include "views/controls/SymbolIcon.h"
#include "views/controls/Theme.h"

#include <QPainter>
#include <QtMath>

PageIconView::PageIconView(const QString &symbolName, int pixelSize, QWidget *parent)
    : QWidget(parent)
    , m_symbolName(symbolName)
    , m_pixelSize(pixelSize)
{
    setUpBounce();
}

PageIconView::PageIconView(const QIcon &picture, int pixelSize, QWidget *parent)
    : QWidget(parent)
    , m_picture(picture)
    , m_pixelSize(pixelSize)
{
    setUpBounce();
}

void PageIconView::setUpBounce()
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Down a little, up past its size, and back: the shape of a symbol's discrete bounce.
    m_bounce.setDuration(bounceMs);
    m_bounce.setEasingCurve(Theme::easeInOut());
    m_bounce.setStartValue(1.0);
    // The easing curve runs over the whole animation, so 0.25 and 0.6 are points of eased
    // progress, not of elapsed time.
    m_bounce.setKeyValueAt(0.25, 0.85);
    m_bounce.setKeyValueAt(0.6, peakScale);
    m_bounce.setEndValue(1.0);
    connect(&m_bounce, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_scale = value.toReal();
        update();
    });
}

QSize PageIconView::sizeHint() const
{
    // Rounded up so that the peak fits: 64 pixels at 1.1 make 70.4, hence an edge of 71.
    const int edge = qCeil(m_pixelSize * peakScale);
    return {edge, edge};
}

void PageIconView::bounce()
{
    if (!Theme::animationsEnabled())
        return;
    // start() does nothing on a running animation; stopping first makes a repeated call begin
    // again.
    m_bounce.stop();
    m_bounce.start();
}

QPixmap PageIconView::picture() const
{
    if (m_symbolName.isEmpty())
        return m_picture.pixmap(QSize(m_pixelSize, m_pixelSize), devicePixelRatioF());
    return SymbolIcon::pixmap(m_symbolName, m_pixelSize, Theme::accentAsset(), devicePixelRatioF());
}

void PageIconView::paintEvent(QPaintEvent *)
{
    const QPixmap shown = picture();
    if (shown.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = QRectF(rect()).center();
    // With the origin at the centre before scaling, the icon grows evenly on all sides.
    painter.translate(centre);
    painter.scale(m_scale, m_scale);
    // An icon without this size hands a smaller pixmap; it is drawn at the page's size all the same.
    const QRectF target(-m_pixelSize / 2.0, -m_pixelSize / 2.0, m_pixelSize, m_pixelSize);
    painter.drawPixmap(target, shown, shown.rect());
}
