#include "AutostartProgram.h"

#include <QFileInfo>

namespace AutostartProgram {

QString choose(const QString &runningBinary, const QString &installedBinary)
{
    // Canonical paths: the installed program may be reached through a link (/bin to /usr/bin).
    const QString installed = QFileInfo(installedBinary).canonicalFilePath();
    if (!installed.isEmpty() && installed == QFileInfo(runningBinary).canonicalFilePath())
        return QString::fromLatin1(installedName);
    return runningBinary;
}

} // namespace AutostartProgram
