#pragma once
// Base of the controls that react to the pointer: hover and press flags, a click when the
// button goes up inside after going down inside, and the pointing-hand cursor. A disabled
// control drops its hover and press looks, shows the arrow and does not click.
#include <QWidget>

class QPainter;
class QRectF;

class HoverCursor;
class PressTracker;

class PressableControl : public QWidget {
    Q_OBJECT
public:
    explicit PressableControl(QWidget *parent = nullptr);

    // Lets the keyboard reach the control (by Tab, and also by click with Qt::StrongFocus): a ring
    // while it has the focus, whose corners follow ringRadius, and Space or Return clicks it.
    void setKeyboardFocusable(Qt::FocusPolicy policy, qreal ringRadius);

    bool isHovered() const { return m_hovered; }
    bool isPressed() const;

Q_SIGNALS:
    void clicked();

protected:
    enum class LookChange { hover, press, enabled };
    // Called after a flag or the enabled state changed, to move the look to its new target.
    virtual void lookChanged(LookChange change) = 0;
    // The buttons' scale: 0.95 while pressed, 1.05 while hovered, 1 at rest; a disabled
    // control has no press look.
    qreal pressScale() const;
    // Scales what the painter draws next about the centre of frame.
    static void scaleAbout(QPainter &painter, const QRectF &frame, qreal scale);

    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setHovered(bool hovered);

    PressTracker *m_pressTracker;
    HoverCursor *m_hoverCursor;
    bool m_hovered = false;
    bool m_armed = false;
};
