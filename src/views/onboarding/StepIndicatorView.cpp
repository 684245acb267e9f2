/*
 * Paints a row of step circles and joining bars whose colours and sizes are blended between two
 * looks, m_from and m_to, by the spring's current amount. A step change freezes the blend on
 * screen as the new start, computes the new end and restarts the spring, whose reports update
 * m_amount and repaint. Painting and the public colour and scale getters read the same blend, so
 * they agree at each moment of the motion.
 */
#include "views/onboarding/StepIndicatorView.h"

#include "views/controls/Theme.h"
#include "views/onboarding/SpringTimeline.h"

#include <QPainter>

namespace {
constexpr qreal springResponse = 0.3;
constexpr qreal springDamping = 0.8;
constexpr qreal restOpacity = 0.3;

QColor mix(const QColor &from, const QColor &to, qreal amount)
{
    const qreal t = qBound(0.0, amount, 1.0);
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
        float(from.greenF() + (to.greenF() - from.greenF()) * t), float(from.blueF() + (to.blueF() - from.blueF()) * t),
        float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

// The spring overshoots, so lit can pass 1 or drop below 0; both cases end on the plain end
// colour. Only the circle scale shows the overshoot.
QColor litColor(qreal lit)
{
    return lit >= 1.0 ? Theme::accentAsset()
        : lit <= 0.0  ? Theme::gray(restOpacity)
                      : mix(Theme::gray(restOpacity), Theme::accentAsset(), lit);
}
} // namespace

// m_totalSteps has to be set before m_from, since lookOf() reads it. Both looks start equal, so
// nothing moves until the first step change.
StepIndicatorView::StepIndicatorView(int totalSteps, int currentStep, QWidget *parent)
    : QWidget(parent)
    , m_totalSteps(totalSteps)
    , m_currentStep(currentStep)
    , m_from(lookOf(currentStep))
    , m_to(m_from)
    , m_spring(new SpringTimeline(springResponse, springDamping, this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMaximumWidth(maximumWidth);
    connect(m_spring, &SpringTimeline::progressed, this, [this](qreal amount) {
        m_amount = amount;
        update();
    });
}

// Lists are indexed from 0 while steps count from 1. Step 2 of 4 gives circles lit 1, 1, 0, 0,
// scales 1, 1.5, 1, 1 and bars lit 1, 0, 0: the bar leading on from the current circle stays gray.
StepIndicatorView::Look StepIndicatorView::lookOf(int step) const
{
    Look look;
    for (int s = 1; s <= m_totalSteps; ++s) {
        look.circleLit.append(step >= s ? 1.0 : 0.0);
        look.circleScale.append(s == step ? currentScale : 1.0);
        if (s < m_totalSteps)
            look.barLit.append(s < step ? 1.0 : 0.0);
    }
    return look;
}

void StepIndicatorView::setCurrentStep(int step)
{
    if (step == m_currentStep)
        return;
    // Start from what is on screen, so that a change mid-spring does not jump.
    Look now = m_to;
    // All blends are taken before m_from, m_to or m_amount change, as blend() reads the three
    // together. A circle growing from 1 to 1.5 at amount 0.6 is caught at 1.3 and moves on from
    // there.
    for (int i = 0; i < m_totalSteps; ++i) {
        now.circleLit[i] = blend(&Look::circleLit, i);
        now.circleScale[i] = blend(&Look::circleScale, i);
        if (i < m_totalSteps - 1)
            now.barLit[i] = blend(&Look::barLit, i);
    }
    m_from = now;
    m_to = lookOf(step);
    m_currentStep = step;
    // Must precede start(): with animations off the spring reports 1 before start() returns, and a
    // later reset would leave the old look on screen.
    m_amount = 0.0;
    m_spring->start();
    update();
}

qreal StepIndicatorView::blend(const QList<qreal> Look::*part, int index) const
{
    const qreal from = (m_from.*part)[index];
    const qreal to = (m_to.*part)[index];
    return from + (to - from) * m_amount;
}

qreal StepIndicatorView::growthRoom()
{
    return circleEdge * (currentScale - 1) / 2;
}

// Shares out what the circles, the gaps on both sides of each bar and the growth room leave. At
// width 300 with 4 steps that is 300 - 4 - 32 - 48 = 216, so 72 per bar; a narrower widget gets
// bars of 0, not negative ones.
qreal StepIndicatorView::barWidth() const
{
    const int gaps = 2 * (m_totalSteps - 1);
    const qreal free = width() - 2 * growthRoom() - m_totalSteps * circleEdge - gaps * spacing;
    return qMax(0.0, free / (m_totalSteps - 1));
}

// With those 72-wide bars the circles start 96 apart, at 2, 98, 194 and 290; the last ends at 298,
// which leaves 2 for its growth.
QRectF StepIndicatorView::circleRect(int step) const
{
    const qreal x = growthRoom() + (step - 1) * (circleEdge + 2 * spacing + barWidth());
    return {x, (height() - circleEdge) / 2.0, qreal(circleEdge), qreal(circleEdge)};
}

QRectF StepIndicatorView::barRect(int step) const
{
    const QRectF circle = circleRect(step);
    return {circle.right() + spacing, (height() - barHeight) / 2.0, barWidth(), qreal(barHeight)};
}

QColor StepIndicatorView::circleColor(int step) const
{
    return litColor(blend(&Look::circleLit, step - 1));
}

qreal StepIndicatorView::circleScale(int step) const
{
    return blend(&Look::circleScale, step - 1);
}

QColor StepIndicatorView::barColor(int step) const
{
    return litColor(blend(&Look::barLit, step - 1));
}

QSize StepIndicatorView::sizeHint() const
{
    return {maximumWidth, int(circleEdge * currentScale) + 2};
}

// The width at which the bars have shrunk to nothing: 4 + 32 + 48 = 84 for 4 steps.
QSize StepIndicatorView::minimumSizeHint() const
{
    return {int(2 * growthRoom()) + m_totalSteps * circleEdge + 2 * (m_totalSteps - 1) * spacing, sizeHint().height()};
}

void StepIndicatorView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int s = 1; s < m_totalSteps; ++s)
        painter.fillRect(barRect(s), barColor(s));
    for (int s = 1; s <= m_totalSteps; ++s) {
        const QRectF circle = circleRect(s);
        const qreal scale = circleScale(s);
        const QPointF centre = circle.center();
        // Scaling about the centre takes the current circle from 8 to 12 across, 2 into the gap on
        // each side, so it does not touch its bars.
        const QSizeF size = circle.size() * scale;
        painter.setBrush(circleColor(s));
        painter.drawEllipse(QRectF(centre - QPointF(size.width(), size.height()) / 2, size));
    }
}
