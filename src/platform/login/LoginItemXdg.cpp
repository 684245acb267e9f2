/*
 * Pairs the default entry path with the program chosen for its Exec line; applicationFilePath()
 * needs the application object to exist first.
 */
#include "platform/login/AutostartProgram.h"
#include "platform/login/LoginItem.h"
#include "platform/login/XdgAutostartLoginItem.h"

#include <QCoreApplication>

std::unique_ptr<LoginItem> LoginItem::createForThisSystem()
{
    return std::make_unique<XdgAutostartLoginItem>(XdgAutostartLoginItem::defaultEntryPath(),
        AutostartProgram::choose(QCoreApplication::applicationFilePath(), QStringLiteral(MIRVALE_INSTALLED_PROGRAM)));
}
