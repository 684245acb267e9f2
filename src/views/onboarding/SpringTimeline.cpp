/*
 * Plays a spring curve on top of a plain 0-to-1 animation: each tick is turned into seconds,
 * amountAt() gives the position and progressed() carries it out. The damping fraction must lie
 * strictly between 0 and 1, because the formulas divide by it and by sqrt(1 - zeta * zeta).
 */
#include "views/onboarding/SpringTimeline.h"

#include "views/controls/Theme.h"

#include <cmath>

namespace {
constexpr qreal pi = 3.14159265358979323846;
}

SpringTimeline::SpringTimeline(qreal response, qreal dampingFraction, QObject *parent)
    : QObject(parent)
    , m_response(response)
    , m_dampingFraction(dampingFraction)
{
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(settleMs());
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { Q_EMIT progressed(amountAt(value.toReal() * settleMs() / 1000.0)); });
    // The curve has only come close to 1 by the settle time, so the exact end value is sent
    // separately.
    connect(&m_animation, &QVariantAnimation::finished, this, [this] { Q_EMIT progressed(1.0); });
}

void SpringTimeline::start()
{
    // Starting a running animation does nothing, so it is stopped first to begin again from 0.
    m_animation.stop();
    if (!Theme::animationsEnabled()) {
        Q_EMIT progressed(1.0);
        return;
    }
    m_animation.start();
}

int SpringTimeline::settleMs() const
{
    // The envelope exp(-decay * t) falls to 1/1000 at ln(1000) / decay: response 0.5 and damping
    // 0.85 give a decay of 10.68 per second, hence 647 ms.
    const qreal decay = m_dampingFraction * 2 * pi / m_response;
    return int(std::ceil(std::log(1000.0) / decay * 1000.0));
}

qreal SpringTimeline::amountAt(qreal seconds) const
{
    // The step response of an underdamped spring.
    const qreal omega = 2 * pi / m_response;
    const qreal zeta = m_dampingFraction;
    const qreal damped = omega * std::sqrt(1 - zeta * zeta);
    return 1
        - std::exp(-zeta * omega * seconds)
        * (std::cos(damped * seconds) + zeta / std::sqrt(1 - zeta * zeta) * std::sin(damped * seconds));
}
