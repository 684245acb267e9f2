#pragma once
// One row of the floating window's pop-up lists: a pressable control (hover, press, a click
// when the button goes up inside, the pointing hand, no click from a row disabled while
// pressed) that the list marks as selected. The whole row takes the pointer's buttons, so
// that none goes on to the window beneath, where a press closes the open list.
#include "views/controls/PressableControl.h"

class SelectableRow : public PressableControl {
    Q_OBJECT
public:
    explicit SelectableRow(QWidget *parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

protected:
    // Called after the selected flag changed, to move the look to its new target.
    virtual void selectionChanged() = 0;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_selected = false;
};
