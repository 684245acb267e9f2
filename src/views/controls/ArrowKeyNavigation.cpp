/*
 * Filters the key presses of a list of controls and passes focus and a click to the neighbour an
 * arrow points at. setItems decides which controls are watched and in what order.
 */
#include "views/controls/ArrowKeyNavigation.h"

#include "views/controls/PressableControl.h"

#include <QKeyEvent>

ArrowKeyNavigation::ArrowKeyNavigation(Qt::Orientation orientation, QObject *parent)
    : QObject(parent)
    , m_orientation(orientation)
{
}

void ArrowKeyNavigation::setItems(const QList<PressableControl *> &items)
{
    // Controls destroyed in the meantime have become null and are skipped; the others must lose
    // the filter before the list is replaced.
    for (const QPointer<PressableControl> &item : std::as_const(m_items)) {
        if (item)
            item->removeEventFilter(this);
    }
    m_items.clear();
    for (PressableControl *item : items) {
        item->installEventFilter(this);
        m_items.append(item);
    }
}

bool ArrowKeyNavigation::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool horizontal = m_orientation == Qt::Horizontal;
    int step = 0;
    if (key->key() == (horizontal ? Qt::Key_Left : Qt::Key_Up))
        step = -1;
    else if (key->key() == (horizontal ? Qt::Key_Right : Qt::Key_Down))
        step = 1;
    // Arrow keys may carry the keypad modifier, so that one is allowed; with Shift, Ctrl or
    // another the key passes through.
    if (step == 0 || key->modifiers() & ~Qt::KeypadModifier)
        return false;
    const qsizetype index = m_items.indexOf(qobject_cast<PressableControl *>(watched));
    if (index < 0)
        return false;
    const qsizetype next = index + step;
    if (next >= 0 && next < m_items.size() && m_items.at(next)) {
        PressableControl *target = m_items.at(next);
        target->setFocus(Qt::OtherFocusReason);
        Q_EMIT target->clicked();
    }
    // The arrow is consumed even when there is nowhere to go: with three controls, Right on index
    // 2 gives 3, which is out of range, and nothing moves.
    return true;
}
