/*
 * Checks a folder path and picks the message to show for it.
 */
#include "views/settings/FolderPathProblem.h"

#include "services/SettingsService.h"

#include <QFileInfo>

QString FolderPathProblem::of(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo folder(SettingsService::expandedHome(path));
    if (folder.isAbsolute() && folder.isDir())
        return {};
    // A relative path such as "notes" counts as missing even if it exists under the working
    // directory; an absolute path to a file is reported as not a folder.
    return QString::fromLatin1(folder.isAbsolute() && folder.exists() ? Texts::notAFolder : Texts::folderMissing);
}
