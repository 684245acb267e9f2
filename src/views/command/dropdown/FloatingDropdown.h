#pragma once
// The pop-up list of suggestions under the typed line: commands, templates, vault folders or
// tags. It shows the list and the keyboard selection it is given, follows each keyboard move
// by scrolling ("ScrollToSelectedItem"), keeps one hovered row and reports a clicked row.
#include "models/ArrowDirection.h"
#include "models/DropdownItem.h"
#include "models/DropdownType.h"

#include <QList>
#include <QWidget>
#include <optional>

class FloatingDropdownRow;
class NotificationHub;
class SelectionScroller;
class QScrollArea;
class QVBoxLayout;

class FloatingDropdown : public QWidget {
    Q_OBJECT
public:
    // The widget's height is the room it may take: the list is at most 300 points tall, and
    // less where the room is smaller.
    explicit FloatingDropdown(NotificationHub &hub, QWidget *parent = nullptr);

    // Rows are kept by position: a changed list re-uses the rows in place.
    void setItems(const QList<DropdownItem> &items, DropdownType dropdownType);
    void setSelectedItem(const std::optional<DropdownItem> &selectedItem);

    std::optional<int> hoveredIndex() const { return m_hoveredIndex; }
    QScrollArea *scrollArea() const { return m_scrollArea; }
    QList<FloatingDropdownRow *> rows() const { return m_rows; }

Q_SIGNALS:
    void itemSelected(const DropdownItem &item);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void scrollToSelected(std::optional<ArrowDirection> direction);
    void settleLayout();
    void setHoveredIndex(std::optional<int> index);
    void refreshSelection();
    void updateListHeight();
    void updateMask();
    QRect boxRect() const;

    QList<DropdownItem> m_items;
    std::optional<DropdownItem> m_selectedItem;
    DropdownType m_dropdownType = DropdownType::none;
    std::optional<int> m_hoveredIndex;
    QList<FloatingDropdownRow *> m_rows;
    QScrollArea *m_scrollArea;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    SelectionScroller *m_scroller;
};
