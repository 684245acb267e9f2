#pragma once
// Lists every Markdown note below a vault folder, the way the index and its change scans see the vault.
#include "index/build/VaultWalker.h"

#include <QStringList>

class QThreadPool;

class MarkdownFileFinder {
public:
    // Paths in listing order, each the cleaned root joined with the item's relative path. Hidden files
    // and folders are skipped and symbolic links to folders are not followed, so a link loop ends.
    // Throws IndexError::Code::enumerationFailed when the root is missing, not a folder or unreadable:
    // an unmounted vault must not look like a vault whose notes were all deleted. The folders are listed
    // on pool, which must not be the caller's own.
    static QStringList findMarkdownFiles(const QString &root, QThreadPool &pool);
    // The same notes with what stat(2) said of each.
    static QList<ListedNote> listMarkdownFiles(const QString &root, QThreadPool &pool);
};
