#pragma once
// One suggestion of the dropdown: its icon (an emoji for commands, a symbol otherwise), its
// name and description, over a background that marks the keyboard selection and the hover.
#include "models/DropdownItem.h"
#include "models/DropdownType.h"
#include "views/command/SelectableRow.h"

class ValueTransition;

class FloatingDropdownRow : public SelectableRow {
    Q_OBJECT
public:
    FloatingDropdownRow(const DropdownItem &item, DropdownType dropdownType, QWidget *parent = nullptr);

    const DropdownItem &item() const { return m_item; }
    void setItem(const DropdownItem &item, DropdownType dropdownType);
    // Whether the dropdown shows this row as hovered (it keeps one hovered row); switches at once.
    bool isHoverShown() const { return m_hoverShown; }
    void setHoverShown(bool hoverShown);

    QColor iconColor() const;
    QColor backgroundColor() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    // The pointer entered (true) or left (false) the row.
    void hoverChanged(bool inside);

protected:
    void lookChanged(LookChange change) override;
    // The selection fades over 0.15 s.
    void selectionChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool showsSymbol() const;
    int descriptionLines(int width) const;
    QRect textRect(int width) const;
    void refreshLook(int durationMs);

    DropdownItem m_item;
    DropdownType m_dropdownType;
    bool m_hoverShown = false;
    ValueTransition *m_iconColor;
    ValueTransition *m_background;
};
