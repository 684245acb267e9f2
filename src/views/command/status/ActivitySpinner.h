#pragma once
// The small indeterminate progress wheel: twelve spokes whose brightness runs round.
#include <QTimer>
#include <QWidget>

class ActivitySpinner : public QWidget {
    Q_OBJECT
public:
    // Takes the room of a wheel of this diameter and draws the wheel scaled about its centre,
    // so that a smaller wheel keeps the room of a regular one.
    ActivitySpinner(int diameter, qreal scale, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_diameter;
    qreal m_scale;
    int m_step = 0;
    QTimer m_timer;
};
