#pragma once
// Arrow keys across a row or column of controls, as in a sidebar or a tab strip: the arrow
// towards the next or the previous control moves the focus there and clicks it, so that the
// selection follows; at either end the key does nothing.
#include <QList>
#include <QObject>
#include <QPointer>

class PressableControl;

class ArrowKeyNavigation : public QObject {
    Q_OBJECT
public:
    ArrowKeyNavigation(Qt::Orientation orientation, QObject *parent);

    // The controls in their order along the row or column; replaces the earlier ones.
    void setItems(const QList<PressableControl *> &items);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Qt::Orientation m_orientation;
    QList<QPointer<PressableControl>> m_items;
};
