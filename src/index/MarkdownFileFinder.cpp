#include "index/MarkdownFileFinder.h"

#include "index/IndexError.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <unistd.h>

QStringList MarkdownFileFinder::findMarkdownFiles(const QString &root)
{
    const QString folder = QDir::cleanPath(root);
    const QFileInfo info(folder);
    // access() rather than QFileInfo::isReadable(): listing a folder also needs search permission.
    if (root.isEmpty() || !info.isDir() || ::access(QFile::encodeName(folder).constData(), R_OK | X_OK) != 0)
        throw IndexError(IndexError::Code::enumerationFailed);

    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Only a lower-case last extension ".md" marks a note; a folder so named is listed too.
        if (path.endsWith(QLatin1String(".md")) && !it.fileName().startsWith(u'.'))
            files.append(path);
    }
    return files;
}
