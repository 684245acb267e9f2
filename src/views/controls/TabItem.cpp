/*
 * Hashes a tab over the same four fields its equality compares, so equal tabs hash alike and an
 * absent symbol is marked apart from an empty one.
 */
#include "views/controls/TabItem.h"

namespace {
size_t hashOptional(const std::optional<QString> &value, size_t seed)
{
    seed = qHashMulti(seed, value.has_value());
    return value ? qHashMulti(seed, *value) : seed;
}
} // namespace

size_t qHash(const TabItem &item, size_t seed)
{
    seed = qHashMulti(seed, item.id, item.title);
    seed = hashOptional(item.icon, seed);
    return hashOptional(item.secondaryIcon, seed);
}
