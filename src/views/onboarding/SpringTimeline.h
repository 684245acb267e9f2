#pragma once
// Runs a damped spring from 0 to 1 (response and damping fraction as the design gives them)
// and reports where it is, overshoot included; the caller blends its values by that amount.
// With animations off it reports 1 at once.
#include <QObject>
#include <QVariantAnimation>

class SpringTimeline : public QObject {
    Q_OBJECT
public:
    SpringTimeline(qreal response, qreal dampingFraction, QObject *parent);

    // Starts again from 0; progressed() follows, ending with 1.
    void start();
    bool isRunning() const { return m_animation.state() == QAbstractAnimation::Running; }
    // Time for the motion to fall below a thousandth of its distance.
    int settleMs() const;

Q_SIGNALS:
    void progressed(qreal amount);

private:
    qreal amountAt(qreal seconds) const;

    qreal m_response;
    qreal m_dampingFraction;
    QVariantAnimation m_animation;
};
