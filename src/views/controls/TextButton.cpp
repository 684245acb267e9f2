/*
 * Lays out and paints a button whose frame is smaller than its widget, the margin being the room
 * scaleRoom() reserves for growth. State changes arrive in lookChanged(), which animates the scale
 * here and passes a duration to the subclass for its own colours. Painting then applies the
 * current scale and lets the subclass fill the frame before the title goes on top.
 */
#include "views/controls/TextButton.h"

#include "views/controls/ScaleRoom.h"
#include "views/controls/Theme.h"
#include "views/controls/ValueTransition.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int hoverDurationMs = 150;
constexpr int pressDurationMs = 100;
} // namespace

TextButton::TextButton(const QString &title, ButtonSize size, QWidget *parent)
    : PressableControl(parent)
    , m_title(title)
    , m_size(size)
    , m_scale(new ValueTransition(1.0, this))
{
    setFont(Theme::font(metricsOf(size).fontSize));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Qt::TabFocus lets the keyboard reach the button, while a click does not move focus to it.
    setKeyboardFocusable(Qt::TabFocus, metricsOf(size).cornerRadius);
    connect(m_scale, &ValueTransition::changed, this, qOverload<>(&QWidget::update));
}

void TextButton::setTitle(const QString &title)
{
    m_title = title;
    updateGeometry();
    update();
}

void TextButton::setFullWidth(bool fullWidth)
{
    m_fullWidth = fullWidth;
    setSizePolicy(fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TextButton::setSize(ButtonSize size)
{
    m_size = size;
    setFont(Theme::font(metricsOf(size).fontSize));
    updateGeometry();
    update();
}

QSize TextButton::frameSize() const
{
    const ButtonSizeMetrics metrics = metricsOf(m_size);
    const QFontMetrics fontMetrics(font());
    return {fontMetrics.horizontalAdvance(m_title) + 2 * metrics.horizontalPadding,
        fontMetrics.height() + 2 * metrics.verticalPadding};
}

QSize TextButton::sizeHint() const
{
    return frameSize().grownBy(scaleRoom(frameSize()));
}

QRect TextButton::frameRect() const
{
    // Takes off the margins that sizeHint() added, so at the hinted size this is frameSize()
    // again. A full-width button keeps those margins and gives the extra width to the frame.
    return rect().marginsRemoved(scaleRoom(frameSize()));
}

QSize TextButton::minimumSizeHint() const
{
    return sizeHint();
}

void TextButton::lookChanged(LookChange change)
{
    const int duration = change == LookChange::press ? pressDurationMs : hoverDurationMs;
    m_scale->animateTo(pressScale(), duration);
    // Enabling or disabling switches the subclass's look at once, while the scale still takes the
    // 150 ms.
    moveLook(change == LookChange::enabled ? 0 : duration);
}

void TextButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = frameRect();
    scaleAbout(painter, frame, m_scale->number());

    paintBackground(painter, frame, metricsOf(m_size).cornerRadius);
    painter.setPen(titleColor());
    painter.drawText(frame, Qt::AlignCenter | Qt::TextSingleLine, m_title);
}
