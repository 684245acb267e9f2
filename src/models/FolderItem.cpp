/*
 * Gives every vault folder the same icon name and description.
 */
#include "FolderItem.h"

QString FolderItem::icon() const
{
    return QStringLiteral("folder");
}

QString FolderItem::description() const
{
    return QStringLiteral("Vault folder");
}
