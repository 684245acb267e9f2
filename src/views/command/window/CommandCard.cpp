/*
 * Turns four flags into two target colours and paints the card as a rounded fill with a border
 * inside its edge. Each setter stores its flag and calls refresh, which sends both transitions
 * towards their targets; their changed signals schedule repaints, and painting reads the
 * transitions' current colours, not the targets. No flag expires here: the caller that raises one
 * has to lower it again.
 */
#include "views/command/window/CommandCard.h"

#include "views/controls/Theme.h"
#include "views/controls/ValueTransition.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int flashFadeMs = 100;
const QColor systemRed(255, 59, 48);
} // namespace

CommandCard::CommandCard(QWidget *parent)
    : QWidget(parent)
    , m_background(new ValueTransition(QColor(), this))
    , m_border(new ValueTransition(QColor(Qt::transparent), this))
{
    // Replaces the invalid colour the transition was built with, before anything is painted.
    m_background->jumpTo(targetBackgroundColor());
    connect(m_background, &ValueTransition::changed, this, qOverload<>(&QWidget::update));
    connect(m_border, &ValueTransition::changed, this, qOverload<>(&QWidget::update));
}

QColor CommandCard::failureBackground(bool dark)
{
    return dark ? QColor::fromRgbF(0.24f, 0.18f, 0.18f) : QColor::fromRgbF(0.98f, 0.92f, 0.92f);
}

QColor CommandCard::successBackground(bool dark)
{
    return dark ? QColor::fromRgbF(0.16f, 0.18f, 0.24f) : QColor::fromRgbF(0.90f, 0.92f, 0.98f);
}

QColor CommandCard::targetBackgroundColor() const
{
    const QColor normal = palette().color(QPalette::Active, QPalette::Window);
    // Lightness is the mean of the largest and smallest channel: a window colour of (32, 32, 32)
    // gives about 0.13 and counts as dark.
    const bool dark = normal.lightnessF() < 0.5;
    // Tested before the accent flag, which is what lets failure win when both are set.
    if (m_errorBackground)
        return failureBackground(dark);
    if (m_accentBackground)
        return successBackground(dark);
    return normal;
}

QColor CommandCard::targetBorderColor() const
{
    if (m_errorBorder)
        return systemRed;
    if (m_accentBorder)
        return Theme::accentAsset();
    return Qt::transparent;
}

void CommandCard::setAccentBorder(bool shown)
{
    m_accentBorder = shown;
    refresh();
}

void CommandCard::setAccentBackground(bool shown)
{
    m_accentBackground = shown;
    refresh();
}

void CommandCard::setErrorBorder(bool shown)
{
    m_errorBorder = shown;
    refresh();
}

void CommandCard::setErrorBackground(bool shown)
{
    m_errorBackground = shown;
    refresh();
}

void CommandCard::refresh()
{
    m_background->animateTo(targetBackgroundColor(), flashFadeMs);
    m_border->animateTo(targetBorderColor(), flashFadeMs);
}

void CommandCard::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new palette changes the normal fill and may switch between the dark and light variants.
    // The border's target does not read the palette, so it is left alone.
    if (event->type() == QEvent::PaletteChange)
        m_background->jumpTo(targetBackgroundColor());
}

void CommandCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(shape, m_background->color());
    const QColor border = m_border->color();
    if (border.alpha() == 0)
        return;
    // Every child stays at least 12 points inside the edge, so only the stroke needs the clip:
    // twice the width, clipped to the card, leaves the border's width inside the edge.
    painter.setClipPath(shape);
    // The pen is 4 wide and centred on the outline; the clip drops the outer 2.
    painter.setPen(QPen(border, borderWidth * 2));
    painter.drawPath(shape);
}
