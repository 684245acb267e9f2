/*
 * Passes each question about a row to whichever alternative the variant holds, and compares rows
 * by kind and identifier.
 */
#include "DropdownItem.h"

#include <type_traits>

QString DropdownItem::id() const
{
    return std::visit(
        [](const auto &item) -> QString {
            // A template's id is a QUuid field, while the others have an id() method; only the
            // branch that fits the type is compiled.
            if constexpr (std::is_same_v<std::decay_t<decltype(item)>, ObsidianTemplate>)
                return ObsidianTemplate::uuidString(item.id);
            else
                return item.id();
        },
        m_value);
}

QString DropdownItem::displayName() const
{
    return std::visit([](const auto &item) { return item.displayName(); }, m_value);
}

QString DropdownItem::icon() const
{
    return std::visit([](const auto &item) { return item.icon(); }, m_value);
}

QString DropdownItem::description() const
{
    return std::visit([](const auto &item) { return item.description(); }, m_value);
}

bool operator==(const DropdownItem &a, const DropdownItem &b)
{
    // Other fields do not count: the same tag with counts 3 and 4 is equal.
    return (a.obsidianTemplate() != nullptr) == (b.obsidianTemplate() != nullptr) && a.id() == b.id();
}
