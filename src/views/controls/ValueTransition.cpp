/*
 * Keeps the value on show apart from the value aimed at: each tick of the one reused
 * QVariantAnimation is copied into the first and announced through changed(), while a request for
 * the present target leaves a running move alone.
 */
#include "views/controls/ValueTransition.h"

#include "views/controls/Theme.h"

ValueTransition::ValueTransition(const QVariant &initial, QObject *parent)
    : QObject(parent)
    , m_value(initial)
    , m_target(initial)
{
    m_animation.setEasingCurve(Theme::easeInOut());
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_value = value;
        Q_EMIT changed();
    });
}

void ValueTransition::animateTo(const QVariant &target, int durationMs)
{
    if (target == m_target)
        return;
    if (!Theme::animationsEnabled() || durationMs <= 0) {
        jumpTo(target);
        return;
    }
    m_target = target;
    m_animation.stop();
    // A redirected move starts from where it stands: going from 0 to 10 and sent back at 4, it
    // runs from 4 to 0.
    m_animation.setStartValue(m_value);
    m_animation.setEndValue(target);
    m_animation.setDuration(durationMs);
    m_animation.start();
}

void ValueTransition::jumpTo(const QVariant &target)
{
    m_animation.stop();
    m_target = target;
    if (m_value == target)
        return;
    m_value = target;
    Q_EMIT changed();
}
