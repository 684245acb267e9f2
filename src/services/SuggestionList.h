#pragma once
// The suggestion dropdown's model: whether it is shown and which list it shows, the rows of
// each kind of list with the selected row of each, and moving that selection with the arrow
// keys. GUI thread only.
#include "models/ArrowDirection.h"
#include "models/DropdownItem.h"
#include "models/DropdownType.h"

#include <QList>
#include <QObject>
#include <array>
#include <optional>

class SuggestionList : public QObject {
    Q_OBJECT
public:
    // What an arrow key did to the selection.
    enum class Move {
        // No list is shown, or it has no rows: the key is not the list's.
        ignored,
        // The selection stands at the end the key points to.
        stayed,
        // Nothing listed was selected: the first row is now.
        first,
        // One row up or down.
        moved,
    };

    explicit SuggestionList(QObject *parent = nullptr);

    bool isShown() const { return m_shown; }
    // none while closed.
    DropdownType type() const { return m_type; }
    // Shows the list of kind.
    void show(DropdownType kind);
    // Hidden, of type none, with nothing selected; the rows stay.
    void close();

    // The rows of one kind of list, shown or not.
    const QList<DropdownItem> &rows(DropdownType kind) const;
    void setRows(DropdownType kind, const QList<DropdownItem> &rows);
    std::optional<DropdownItem> selected(DropdownType kind) const;
    void setSelected(DropdownType kind, const std::optional<DropdownItem> &row);
    // The selection stays while the same row is listed; otherwise the first row is selected,
    // or none of an empty list.
    void keepSelectionListed(DropdownType kind);

    // The rows of the shown list; empty while closed.
    QList<DropdownItem> items() const;
    // The selected row of the shown list.
    std::optional<DropdownItem> selectedItem() const;
    // One row up or down, without wrapping.
    Move move(ArrowDirection direction);

Q_SIGNALS:
    void shownChanged();
    // Also announces new items and a new selected item.
    void typeChanged();
    void itemsChanged();
    void selectionChanged();

private:
    struct Rows {
        QList<DropdownItem> items;
        std::optional<DropdownItem> selected;
    };

    Rows &list(DropdownType kind);
    const Rows &list(DropdownType kind) const;

    bool m_shown = false;
    DropdownType m_type = DropdownType::none;
    // By kind, in the order of DropdownType; the last stands for none and stays empty.
    std::array<Rows, 5> m_lists;
};
