#pragma once
// The ring drawn around a control while it has the keyboard focus: a 2-point accent outline
// 3 points outside its edges, which holds 3:1 against light and dark backgrounds alike and
// stays visible around accent-filled buttons. It is drawn in the control's scroll content (or
// window), so that no tight parent cuts it off, and follows the control and its parents.
#include <QList>
#include <QPointer>
#include <QWidget>

class FocusRing : public QWidget {
    Q_OBJECT
public:
    static constexpr int outset = 3;
    static constexpr qreal lineWidth = 2;

    // Rings the control from now on; radius is the control's own corner radius.
    static FocusRing *attach(QWidget *control, qreal radius);

    QWidget *control() const { return m_control; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    FocusRing(QWidget *control, qreal radius);
    // The widget the ring is drawn in; it and the parents between it and the control are watched.
    void findHost();
    void follow();

    QPointer<QWidget> m_control;
    QList<QPointer<QWidget>> m_chain;
    qreal m_radius;
};
