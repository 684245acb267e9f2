/*
 * Paints a key cap whose colours are all blended by one number between 0 (unlit) and 1 (lit).
 * setHighlighted() sends that number to its new end, and each change of it requests a repaint. The
 * stored key stays as given; it is translated to the platform's label only for measuring and
 * painting. Both must use the same translation, or the text would not fit the cap.
 */
#include "views/controls/KeyboardKeyView.h"

#include "views/controls/ModifierKeyNames.h"
#include "views/controls/Theme.h"
#include "views/controls/ValueTransition.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int transitionMs = 150;
constexpr qreal cornerRadius = 4;

// Blends each channel, alpha included, in a straight line: from 0.2 to 1.0 at progress 0.5 gives
// 0.6. Progress 0 gives the first colour and 1 the second.
QColor mix(const QColor &from, const QColor &to, qreal progress)
{
    const auto channel = [progress](float a, float b) { return a + (b - a) * float(progress); };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
        channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
}
} // namespace

// The values are font size, vertical padding and horizontal padding, in that order. The regular
// size leaves the switch and takes the last return.
KeyboardKeyView::KeySizeMetrics KeyboardKeyView::metricsOf(KeySize size)
{
    switch (size) {
    case KeySize::small:
        return {10, 2, 6};
    case KeySize::regular:
        break;
    case KeySize::large:
        return {13, 4, 10};
    }
    return {11, 3, 8};
}

KeyboardKeyView::KeyboardKeyView(const QString &key, KeySize size, bool isHighlighted, QWidget *parent)
    : QWidget(parent)
    , m_key(key)
    , m_size(size)
    , m_highlighted(isHighlighted)
    , m_highlight(new ValueTransition(isHighlighted ? 1.0 : 0.0, this))
{
    setFont(Theme::font(metricsOf(size).fontSize, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_highlight, &ValueTransition::changed, this, qOverload<>(&QWidget::update));
}

// The flag changes at once, while the painted look follows over 150 ms; isHighlighted() therefore
// tells the target and not what is on screen.
void KeyboardKeyView::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    m_highlight->animateTo(highlighted ? 1.0 : 0.0, transitionMs);
}

// For a regular cap whose label measures 20 by 14 the hint is 20 + 2 * 8 = 36 wide and 14 + 2 * 3
// + 2 = 22 high, of which capRect() leaves the upper 20 to the cap.
QSize KeyboardKeyView::sizeHint() const
{
    const KeySizeMetrics metrics = metricsOf(m_size);
    const QFontMetrics fontMetrics(font());
    return {fontMetrics.horizontalAdvance(ModifierKeyNames::platformLabel(m_key)) + 2 * metrics.horizontalPadding,
        fontMetrics.height() + 2 * metrics.verticalPadding + shadowSpace};
}

QRect KeyboardKeyView::capRect() const
{
    return rect().adjusted(0, 0, 0, -shadowSpace);
}

void KeyboardKeyView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal lit = m_highlight->number();
    // The half-pixel inset puts the 1-pixel border on pixel centres, so its straight edges stay
    // sharp and inside the cap.
    const QRectF cap = QRectF(capRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(cap, cornerRadius, cornerRadius);

    // The shadow is the cap's own shape one pixel lower, painted first so that the cap lies over
    // it.
    painter.fillPath(shape.translated(0, 1), Theme::black(0.1));
    painter.fillPath(shape, mix(Theme::controlBackground(this), Theme::accent(), lit));
    // A faint shading towards the lower edge, only on the unlit cap.
    QLinearGradient shading(cap.topLeft(), cap.bottomLeft());
    shading.setColorAt(0.0, Theme::black(0.0));
    // The shading fades out as the cap lights up: 0.06 at rest, 0.03 halfway, 0 when fully lit.
    shading.setColorAt(1.0, Theme::black(0.06 * (1.0 - lit)));
    painter.fillPath(shape, shading);
    painter.setPen(QPen(mix(Theme::gray(0.3), Theme::accent(), lit), 1));
    painter.drawPath(shape);

    painter.setPen(mix(Theme::primary(this), Theme::white(), lit));
    painter.drawText(capRect(), Qt::AlignCenter | Qt::TextSingleLine, ModifierKeyNames::platformLabel(m_key));
}
