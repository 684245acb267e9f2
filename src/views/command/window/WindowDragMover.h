#pragma once
// Moves a window by a press-and-drag on an area of a widget in it (a press no child took):
// through the window manager's own move where there is one, else by following the pointer.
#include <QObject>
#include <QPoint>
#include <functional>

class QWidget;

class WindowDragMover : public QObject {
    Q_OBJECT
public:
    // movesFrom: whether a press at this point of surface may start a move.
    WindowDragMover(QWidget *surface, std::function<bool(const QPoint &)> movesFrom);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_surface;
    std::function<bool(const QPoint &)> m_movesFrom;
    bool m_armed = false;
    bool m_following = false;
    QPoint m_pressGlobal;
    QPoint m_windowStart;
};
