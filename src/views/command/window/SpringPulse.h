#pragma once
// Scales a widget (and everything in it) about its centre with a spring: response 0.3 s,
// damping fraction 0.6. The scaling effect is only installed while the scale is not 1.
#include <QObject>
#include <QPointer>
#include <QVariantAnimation>

class QWidget;
class ScaleEffect;

class SpringPulse : public QObject {
    Q_OBJECT
public:
    static constexpr qreal response = 0.3;
    static constexpr qreal dampingFraction = 0.6;

    explicit SpringPulse(QWidget *target);

    // Springs from the scale shown now to the new one.
    void animateTo(qreal scale);
    // The scale the spring is heading for.
    qreal targetScale() const { return m_targetScale; }
    qreal currentScale() const { return m_currentScale; }

Q_SIGNALS:
    // The scale drawn now changed.
    void scaleChanged(qreal scale);

private:
    void apply(qreal scale);

    QWidget *m_target;
    QPointer<ScaleEffect> m_effect;
    QVariantAnimation m_animation;
    qreal m_targetScale = 1.0;
    qreal m_currentScale = 1.0;
};
