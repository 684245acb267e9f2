#pragma once
// One animated look value (a colour or a number) of a control: moves to a new target with
// the ease-in-out curve, or jumps there when animations are off or the duration is zero.
#include <QColor>
#include <QObject>
#include <QVariant>
#include <QVariantAnimation>

class ValueTransition : public QObject {
    Q_OBJECT
public:
    ValueTransition(const QVariant &initial, QObject *parent);

    QVariant value() const { return m_value; }
    QColor color() const { return m_value.value<QColor>(); }
    qreal number() const { return m_value.toReal(); }

    void animateTo(const QVariant &target, int durationMs);
    void jumpTo(const QVariant &target);

Q_SIGNALS:
    void changed();

private:
    QVariantAnimation m_animation;
    QVariant m_value;
    QVariant m_target;
};
