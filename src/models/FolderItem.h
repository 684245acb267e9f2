#pragma once
// A top-level vault folder offered after /recent; "All Folders" stands for the whole vault.
#include <QString>

struct FolderItem {
    QString name;

    QString id() const { return name; }
    QString displayName() const { return name; }
    QString icon() const;
    QString description() const;

    friend bool operator==(const FolderItem &, const FolderItem &) = default;
};
