/*
 * Draws a title-only button that fades by opacity instead of being hidden, so its layout slot
 * stays. setShown() switches mouse and Tab access at once, while the fade runs on and repaints
 * through the transition's changed signal.
 */
#include "views/onboarding/SkipButton.h"

#include "views/controls/Theme.h"
#include "views/controls/ValueTransition.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr qreal pressedOpacity = 0.6;
}

SkipButton::SkipButton(const QString &title, QWidget *parent)
    : PressableControl(parent)
    , m_title(title)
    , m_opacity(new ValueTransition(1.0, this))
{
    setKeyboardFocusable(Qt::TabFocus, 4);
    connect(m_opacity, &ValueTransition::changed, this, qOverload<>(&QWidget::update));
}

void SkipButton::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    // A button nobody sees is no stop for Tab either.
    setFocusPolicy(shown ? Qt::TabFocus : Qt::NoFocus);
    // A new focus policy does not take away a focus already held, so it is handed on here.
    if (!shown && hasFocus())
        focusNextChild();
    m_opacity->animateTo(shown ? 1.0 : 0.0, fadeMs);
}

qreal SkipButton::opacity() const
{
    return m_opacity->number();
}

QSize SkipButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_title), metrics.height()};
}

void SkipButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The two factors multiply: pressed halfway through a fade, the title is drawn at 0.5 * 0.6 =
    // 0.3.
    painter.setOpacity(opacity() * (isPressed() ? pressedOpacity : 1.0));
    painter.setPen(Theme::secondary(this));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_title);
}
