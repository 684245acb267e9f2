/*
 * Keeps a separate row list and selection for each kind of dropdown, and lets the type shown
 * decide which pair the arrow keys and the argument-free getters use. Setters compare before they
 * assign, so a signal means that something visible really changed. New rows leave the selection
 * alone; keepSelectionListed brings it back in line with them afterwards.
 */
#include "services/SuggestionList.h"

#include <algorithm>

namespace {

// Rows are told apart by identifier, but a renamed template or a tag with a new count is a
// new row to show.
bool sameRows(const QList<DropdownItem> &a, const QList<DropdownItem> &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
        [](const DropdownItem &x, const DropdownItem &y) { return x.value() == y.value(); });
}

bool sameRow(const std::optional<DropdownItem> &a, const std::optional<DropdownItem> &b)
{
    // Two empty selections count as equal; the values are read only once both sides are known to
    // hold one.
    return a.has_value() == b.has_value() && (!a || a->value() == b->value());
}

} // namespace

SuggestionList::SuggestionList(QObject *parent)
    : QObject(parent)
{
}

SuggestionList::Rows &SuggestionList::list(DropdownType kind)
{
    return m_lists.at(std::size_t(kind));
}

const SuggestionList::Rows &SuggestionList::list(DropdownType kind) const
{
    return m_lists.at(std::size_t(kind));
}

void SuggestionList::show(DropdownType kind)
{
    // Visibility is announced before the type, so a slot on shownChanged still reads the previous
    // type.
    if (!m_shown) {
        m_shown = true;
        Q_EMIT shownChanged();
    }
    if (m_type != kind) {
        m_type = kind;
        Q_EMIT typeChanged();
    }
}

void SuggestionList::close()
{
    if (m_shown) {
        m_shown = false;
        Q_EMIT shownChanged();
    }
    if (m_type != DropdownType::none) {
        m_type = DropdownType::none;
        Q_EMIT typeChanged();
    }
    // Each kind is cleared, not just the one that was shown, because setSelected also works on
    // hidden lists. Kinds without a selection emit nothing.
    for (DropdownType kind :
        {DropdownType::command, DropdownType::template_, DropdownType::folder, DropdownType::hashtag})
        setSelected(kind, std::nullopt);
}

const QList<DropdownItem> &SuggestionList::rows(DropdownType kind) const
{
    return list(kind).items;
}

void SuggestionList::setRows(DropdownType kind, const QList<DropdownItem> &rows)
{
    QList<DropdownItem> &items = list(kind).items;
    if (sameRows(items, rows))
        return;
    items = rows;
    Q_EMIT itemsChanged();
}

std::optional<DropdownItem> SuggestionList::selected(DropdownType kind) const
{
    return list(kind).selected;
}

void SuggestionList::setSelected(DropdownType kind, const std::optional<DropdownItem> &row)
{
    std::optional<DropdownItem> &selected = list(kind).selected;
    if (sameRow(selected, row))
        return;
    selected = row;
    Q_EMIT selectionChanged();
}

void SuggestionList::keepSelectionListed(DropdownType kind)
{
    const Rows &rows = list(kind);
    if (rows.selected && rows.items.contains(*rows.selected))
        return;
    // Also reached when nothing was selected, so filling an empty list selects its first row.
    setSelected(kind, rows.items.isEmpty() ? std::nullopt : std::optional(rows.items.first()));
}

QList<DropdownItem> SuggestionList::items() const
{
    return rows(m_type);
}

std::optional<DropdownItem> SuggestionList::selectedItem() const
{
    return selected(m_type);
}

SuggestionList::Move SuggestionList::move(ArrowDirection direction)
{
    const QList<DropdownItem> &rows = list(m_type).items;
    if (!m_shown || rows.isEmpty())
        return Move::ignored;
    const std::optional<DropdownItem> current = selectedItem();
    // -1 stands both for no selection and for a selected row that is no longer listed; either way
    // even the up arrow lands on the first row.
    const qsizetype index = current ? rows.indexOf(*current) : -1;
    if (index < 0) {
        setSelected(m_type, rows.first());
        return Move::first;
    }
    const qsizetype next = direction == ArrowDirection::up ? index - 1 : index + 1;
    // With three rows, down from index 2 gives 3 and up from index 0 gives -1; both leave the
    // selection as it is.
    if (next < 0 || next >= rows.size())
        return Move::stayed;
    setSelected(m_type, rows.at(next));
    return Move::moved;
}
