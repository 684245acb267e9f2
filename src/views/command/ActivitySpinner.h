#pragma once
// The small indeterminate progress wheel: twelve spokes whose brightness runs round.
#include <QTimer>
#include <QWidget>

class ActivitySpinner : public QWidget {
    Q_OBJECT
public:
    // The wheel is drawn at this diameter, centred in the widget.
    explicit ActivitySpinner(int diameter, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_diameter;
    int m_step = 0;
    QTimer m_timer;
};
