#pragma once
// The wizard's progress: one 8-point circle per step joined by 2-point bars. Circles up to
// the current step and bars before it are in the accent colour, the rest gray at 0.3; the
// current circle is drawn 1.5 times its size. A step change springs there (response 0.3 s,
// damping 0.8).
#include <QList>
#include <QWidget>

class SpringTimeline;

class StepIndicatorView : public QWidget {
    Q_OBJECT
public:
    static constexpr int circleEdge = 8;
    static constexpr int barHeight = 2;
    static constexpr int spacing = 8;
    static constexpr int maximumWidth = 300;
    static constexpr qreal currentScale = 1.5;

    StepIndicatorView(int totalSteps, int currentStep, QWidget *parent = nullptr);

    int currentStep() const { return m_currentStep; }
    void setCurrentStep(int step);

    // Steps count from 1; bar s joins circles s and s + 1. Rectangles at scale 1.
    QRectF circleRect(int step) const;
    QRectF barRect(int step) const;
    // What is drawn now, mid-spring included.
    QColor circleColor(int step) const;
    qreal circleScale(int step) const;
    QColor barColor(int step) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // How lit (0 gray, 1 accent) and how large each part is: at the spring's start and end.
    struct Look {
        QList<qreal> circleLit;
        QList<qreal> circleScale;
        QList<qreal> barLit;
    };
    Look lookOf(int step) const;
    qreal blend(const QList<qreal> Look::*part, int index) const;
    qreal barWidth() const;
    // Room at both ends for the current circle's growth, so that the first and last are not clipped.
    static qreal growthRoom();

    int m_totalSteps;
    int m_currentStep;
    Look m_from;
    Look m_to;
    qreal m_amount = 1.0;
    SpringTimeline *m_spring;
};
