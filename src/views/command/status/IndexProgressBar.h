#pragma once
// The index strip's progress bar: a gray track with the accent fill. The fill eases to each new
// width; a width that arrives while it moves becomes the end of the same motion, so that the fill
// keeps up with a build that reports its count many times a second.
#include <QVariantAnimation>
#include <QWidget>

class IndexProgressBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barWidth = 100;
    static constexpr int barHeight = 4;
    static constexpr int fillDurationMs = 200;

    explicit IndexProgressBar(QWidget *parent = nullptr);

    void setFillWidth(qreal width);
    // The width the fill is heading for, and the width drawn now.
    qreal targetFillWidth() const { return m_target; }
    qreal shownFillWidth() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVariantAnimation m_animation;
    qreal m_target = 0;
    qreal m_shown = 0;
};
