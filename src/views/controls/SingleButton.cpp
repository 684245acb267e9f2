/*
 * Animates a symbol colour and a scale in response to the flags of PressableControl. lookChanged()
 * sends both transitions to the values that suit the current flags, and their change signals
 * repaint the widget. paintEvent() reads only the transitions' current values, so a new state
 * shows gradually. The widget is larger than its square, and frameRect() gives the square that
 * everything is painted in.
 */
#include "views/controls/SingleButton.h"

#include "views/controls/ScaleRoom.h"
#include "views/controls/SymbolIcon.h"
#include "views/controls/Theme.h"
#include "views/controls/ValueTransition.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int pressDurationMs = 100;
constexpr int hoverDurationMs = 200;
} // namespace

SingleButton::SingleButton(const QString &icon, int iconSize, const QColor &foregroundColor, const QColor &hoverColor,
    SingleButtonSize size, QWidget *parent)
    : PressableControl(parent)
    , m_icon(icon)
    , m_iconSize(iconSize)
    , m_foregroundColor(foregroundColor)
    , m_hoverColor(hoverColor)
    , m_size(size)
    , m_color(new ValueTransition(foregroundColor, this))
    , m_scale(new ValueTransition(1.0, this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Tab reaches the button but a click does not focus it, so the ring does not appear on mouse
    // use.
    setKeyboardFocusable(Qt::TabFocus, metricsOf(size).cornerRadius);
    connect(m_color, &ValueTransition::changed, this, qOverload<>(&QWidget::update));
    connect(m_scale, &ValueTransition::changed, this, qOverload<>(&QWidget::update));
}

void SingleButton::setIcon(const QString &icon)
{
    m_icon = icon;
    update();
}

void SingleButton::setIconSize(int iconSize)
{
    m_iconSize = iconSize;
    update();
}

void SingleButton::setForegroundColor(const QColor &color)
{
    m_foregroundColor = color;
    // Goes to currentColor() and not to the new colour itself: a hovered or pressed button must
    // keep showing its hover colour.
    m_color->jumpTo(currentColor());
}

void SingleButton::setHoverColor(const QColor &color)
{
    m_hoverColor = color;
    m_color->jumpTo(currentColor());
}

void SingleButton::setSize(SingleButtonSize size)
{
    m_size = size;
    // The hint depends on the size, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize SingleButton::sizeHint() const
{
    const int edge = metricsOf(m_size).buttonSize;
    const QSize frame(edge, edge);
    // The regular edge of 32 needs 32 * 0.05 / 2 = 0.8 pixels per side, rounded up to 1, so the
    // hint is 34 by 34. For the large edge of 48 it is 1.2, rounded up to 2, giving 52.
    return frame.grownBy(scaleRoom(frame));
}

QRect SingleButton::frameRect() const
{
    const int edge = metricsOf(m_size).buttonSize;
    QRect frame(0, 0, edge, edge);
    // Keeps the square centred even if the widget is given more room than its hint.
    frame.moveCenter(rect().center());
    return frame;
}

// Pressed is tested before hovered, since a pressed button is usually hovered too.
QColor SingleButton::currentColor() const
{
    if (isPressed())
        return Theme::withOpacity(m_hoverColor, 0.8);
    if (isHovered())
        return m_hoverColor;
    return m_foregroundColor;
}

void SingleButton::lookChanged(LookChange change)
{
    // Both going down and coming back up take the short duration; hover and enabled changes take
    // the longer one.
    const int duration = change == LookChange::press ? pressDurationMs : hoverDurationMs;
    m_color->animateTo(currentColor(), duration);
    m_scale->animateTo(pressScale(), duration);
}

void SingleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = frameRect();
    // Applied before anything is drawn, so the background and the symbol scale together.
    scaleAbout(painter, frame, m_scale->number());

    const qreal radius = metricsOf(m_size).cornerRadius;
    QPainterPath background;
    background.addRoundedRect(frame, radius, radius);
    painter.fillPath(background, Theme::gray(0.2));

    const QPixmap symbol = SymbolIcon::pixmap(m_icon, m_iconSize, m_color->color(), devicePixelRatioF());
    // An unknown symbol leaves just the gray square.
    if (symbol.isNull())
        return;
    // The pixmap's size divided by its pixel ratio: 32 device pixels at ratio 2 are 16 here, so
    // the symbol starts 8 left of and above the centre. The source rect stays in device pixels.
    const QSizeF symbolSize = symbol.deviceIndependentSize();
    painter.drawPixmap(QRectF(frame.center() - QPointF(symbolSize.width(), symbolSize.height()) / 2, symbolSize),
        symbol, symbol.rect());
}
