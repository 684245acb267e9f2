/*
 * Reports only real changes of the selected flag, and keeps button events from reaching parent
 * widgets.
 */
#include "views/command/SelectableRow.h"

#include <QMouseEvent>

SelectableRow::SelectableRow(QWidget *parent)
    : PressableControl(parent)
{
}

void SelectableRow::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    selectionChanged();
}

void SelectableRow::mousePressEvent(QMouseEvent *event)
{
    PressableControl::mousePressEvent(event);
    // Set after the base handler, so it holds whatever that handler decided.
    event->accept();
}

void SelectableRow::mouseReleaseEvent(QMouseEvent *event)
{
    PressableControl::mouseReleaseEvent(event);
    event->accept();
}
