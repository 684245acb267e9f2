/*
 * Paints a rounded panel that moves between a plain control background and an accent tint.
 * setTinted() flips the state at once and starts a transition whose changed signal asks for
 * repaints. paintEvent() blends by the transition's current number, while fillColor() and
 * outlineColor() go by the state alone and so give the end colours even in mid-fade.
 */
#include "views/onboarding/OnboardingCard.h"

#include "views/controls/Theme.h"
#include "views/controls/ValueTransition.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int tintMs = 150;
constexpr qreal tintFillOpacity = 0.1;
constexpr qreal tintOutlineOpacity = 0.3;
} // namespace

OnboardingCard::OnboardingCard(int cornerRadius, QWidget *parent)
    : QWidget(parent)
    , m_cornerRadius(cornerRadius)
    , m_tint(new ValueTransition(0.0, this))
{
    connect(m_tint, &ValueTransition::changed, this, qOverload<>(&QWidget::update));
}

void OnboardingCard::setTinted(bool tinted)
{
    if (tinted == m_tinted)
        return;
    m_tinted = tinted;
    m_tint->animateTo(tinted ? 1.0 : 0.0, tintMs);
}

QColor OnboardingCard::fillColor() const
{
    return m_tinted ? Theme::withOpacity(Theme::accentAsset(), tintFillOpacity) : Theme::controlBackground(this);
}

QColor OnboardingCard::outlineColor() const
{
    return m_tinted ? Theme::withOpacity(Theme::accentAsset(), tintOutlineOpacity) : QColor(Qt::transparent);
}

void OnboardingCard::paintEvent(QPaintEvent *)
{
    const qreal tint = m_tint->number();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half a pixel inward on each side keeps the 1-pixel outline whole inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_cornerRadius, m_cornerRadius);
    // Background and accent cross-fade: at a tint of 0.5 the background gets opacity 0.5, the
    // accent fill 0.05 and the outline 0.15.
    painter.fillPath(shape, Theme::withOpacity(Theme::controlBackground(this), 1 - tint));
    if (tint > 0) {
        painter.fillPath(shape, Theme::withOpacity(Theme::accentAsset(), tintFillOpacity * tint));
        painter.setPen(QPen(Theme::withOpacity(Theme::accentAsset(), tintOutlineOpacity * tint), 1));
        painter.drawPath(shape);
    }
}
