/*
 * Builds the XDG autostart login item from its default entry path and the running executable's
 * path.
 */
#include "platform/LoginItem.h"
#include "platform/XdgAutostartLoginItem.h"

#include <QCoreApplication>

std::unique_ptr<LoginItem> LoginItem::createForThisSystem()
{
    return std::make_unique<XdgAutostartLoginItem>(
        XdgAutostartLoginItem::defaultEntryPath(), QCoreApplication::applicationFilePath());
}
