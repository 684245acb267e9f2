#pragma once
// Reports the press state of any widget: true as soon as the left button goes down on it,
// false when it goes up, wherever the pointer is by then. Clicks are left to the widget.
#include <QObject>

class QWidget;

class PressTracker : public QObject {
    Q_OBJECT
public:
    explicit PressTracker(QWidget *widget);

    bool isPressed() const { return m_pressed; }

Q_SIGNALS:
    void pressedChanged(bool pressed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setPressed(bool pressed);

    QWidget *m_widget;
    bool m_pressed = false;
};
