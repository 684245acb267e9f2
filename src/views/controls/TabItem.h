#pragma once
// One tab of the tab strip: identity, title and the optional symbols before and after it.
#include <QHashFunctions>
#include <QString>
#include <QUuid>

#include <optional>

struct TabItem {
    QUuid id;
    QString title;
    std::optional<QString> icon;
    std::optional<QString> secondaryIcon;

    bool operator==(const TabItem &other) const = default;
};

size_t qHash(const TabItem &item, size_t seed = 0);
