#pragma once
// Shows a cursor while the pointer is over a widget and sets the arrow when it leaves
// (set, not restored: leaving always shows the arrow). Inactive, it leaves the cursor alone.
#include <QCursor>
#include <QObject>

class QWidget;

class HoverCursor : public QObject {
    Q_OBJECT
public:
    HoverCursor(QWidget *widget, Qt::CursorShape shape);

    // An inactive helper shows the arrow at once and ignores the pointer until activated.
    void setActive(bool active);
    bool isActive() const { return m_active; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_widget;
    Qt::CursorShape m_shape;
    bool m_active = true;
};
