/*
 * Runs a spring-shaped animation and draws the target through a scaling effect while it is in
 * motion or away from scale 1. animateTo starts the animation, each of its values goes through
 * apply, and apply records the scale, announces it and installs, updates or removes the effect.
 * The finished signal brings one last apply, which is what lets the effect go once the spring is
 * back at 1.
 */
#include "views/command/window/SpringPulse.h"

#include "views/controls/Theme.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QWidget>
#include <cmath>

namespace {
// Time for the spring's motion to fall below a thousandth of its distance.
constexpr int settleMs = 550;

// The step response of the damped spring, over the settle time.
qreal springProgress(qreal progress)
{
    // Omega is about 20.9 per second and the damped frequency 0.8 of that. The curve passes 1 and
    // peaks near 1.095 after about 0.19 s, so a pulse from 1 to 1.05 briefly reaches about 1.055.
    constexpr qreal pi = 3.14159265358979323846;
    const qreal omega = 2 * pi / SpringPulse::response;
    const qreal zeta = SpringPulse::dampingFraction;
    const qreal damped = omega * std::sqrt(1 - zeta * zeta);
    const qreal t = progress * settleMs / 1000.0;
    // The formula is still slightly off 1 at the settle time; returning exactly 1 lands the
    // animation on its end value.
    if (progress >= 1.0)
        return 1.0;
    return 1
        - std::exp(-zeta * omega * t)
        * (std::cos(damped * t) + zeta / std::sqrt(1 - zeta * zeta) * std::sin(damped * t));
}
} // namespace

// Draws its widget scaled about the widget's centre.
class ScaleEffect : public QGraphicsEffect {
public:
    explicit ScaleEffect(QObject *parent = nullptr)
        : QGraphicsEffect(parent)
    {
    }

    void setScale(qreal scale)
    {
        m_scale = scale;
        // The new scale must be stored first, as this makes Qt ask boundingRectFor again. Without
        // it the grown edges could be clipped or left behind.
        updateBoundingRect();
        update();
    }

    QRectF boundingRectFor(const QRectF &rect) const override
    {
        // The area never gets smaller than the widget, even for a scale below 1. At 1.05 a widget
        // of 200 by 100 gets 210 by 105 about the same centre.
        const qreal grow = std::max(m_scale, 1.0);
        const QPointF centre = rect.center();
        return QRectF(centre - QPointF(rect.width(), rect.height()) * grow / 2, rect.size() * grow);
    }

protected:
    void draw(QPainter *painter) override
    {
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        const QPointF centre = sourceBoundingRect(Qt::LogicalCoordinates).center();
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->translate(centre);
        painter->scale(m_scale, m_scale);
        painter->translate(-centre);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    qreal m_scale = 1.0;
};

SpringPulse::SpringPulse(QWidget *target)
    : QObject(target)
    , m_target(target)
{
    QEasingCurve spring;
    spring.setCustomType(springProgress);
    m_animation.setEasingCurve(spring);
    m_animation.setDuration(settleMs);
    connect(
        &m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { apply(value.toReal()); });
    // The last value arrives while the animation still counts as running, so apply keeps the
    // effect then. By this signal it has stopped, and a scale of 1 can drop the effect.
    connect(&m_animation, &QVariantAnimation::finished, this, [this] { apply(m_targetScale); });
}

void SpringPulse::animateTo(qreal scale)
{
    m_targetScale = scale;
    m_animation.stop();
    if (!Theme::animationsEnabled()) {
        apply(scale);
        return;
    }
    // Starting from the scale shown now keeps a change of target in mid-spring from jumping.
    m_animation.setStartValue(m_currentScale);
    m_animation.setEndValue(scale);
    m_animation.start();
}

void SpringPulse::apply(qreal scale)
{
    const bool changed = !qFuzzyCompare(scale, m_currentScale);
    m_currentScale = scale;
    if (changed)
        Q_EMIT scaleChanged(scale);
    // A spring can cross 1 on its way, so being at 1 counts as rest only when the animation is not
    // running.
    const bool settled = qFuzzyCompare(scale, 1.0) && m_animation.state() != QAbstractAnimation::Running;
    if (settled) {
        // Rendering through an effect costs a pixmap per frame; none is kept at rest.
        if (m_effect)
            m_target->setGraphicsEffect(nullptr);
        return;
    }
    if (!m_effect) {
        // The widget owns the effect and deletes it when it is replaced or cleared; the QPointer
        // then turns null, and the next pulse makes a new one here.
        m_effect = new ScaleEffect;
        m_target->setGraphicsEffect(m_effect);
    }
    m_effect->setScale(scale);
}
