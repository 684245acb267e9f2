#pragma once
// Lists the notes of a vault folder by folder, with openat(2) and fstatat(2), on a worker thread.
// Every item whose name ends in ".md" is a note (a folder so named too) unless it is, or links to, a
// FIFO, device or socket; names beginning with "." are skipped, and links to folders are not
// followed, so a link loop ends. A folder is handed to the watcher
// before it is listed, so that nothing changing after the listing goes unseen.
#include "index/scan/StatSignature.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>

class FolderWatcher;
class QThreadPool;

// One listed folder: the names of its notes and of its subfolders.
struct FolderListing {
    QStringList notes;
    QStringList subfolders;
    // Notes that are symbolic links: their targets change without an event in the vault.
    QStringList linkedNotes;
};

// Every listed folder of a vault by its path.
using FolderTree = QHash<QString, FolderListing>;

struct ListedNote {
    QString path;
    std::optional<StatSignature> signature; // absent when stat(2) failed, as for a dangling link
};

class VaultWalker {
public:
    // watcher may be null: then nothing is watched. The folders of a level are listed on pool, which must
    // not be the caller's own.
    VaultWalker(FolderWatcher *watcher, int watchGeneration, QThreadPool &pool);

    // The cleaned root; throws IndexError::Code::enumerationFailed when it is missing, not a folder or
    // unreadable.
    static QString checkedRoot(const QString &root);

    // Lists the folder and everything below it into tree and notes, a level at a time, the folders of
    // a level in parallel; stat(2)s the notes when asked.
    void walk(const QString &folder, FolderTree &tree, QList<ListedNote> &notes, bool statNotes = true);
    // Lists one folder, appending its notes; absent when it cannot be opened. Only the vault folder
    // itself is opened through a link.
    std::optional<FolderListing> listFolder(
        const QString &folder, QList<ListedNote> &notes, bool statNotes = true, bool throughLink = false);

    // False when some folder could not be watched.
    bool watchedEverything() const { return m_watchedEverything; }

private:
    FolderWatcher *m_watcher;
    int m_watchGeneration;
    QThreadPool &m_pool;
    std::atomic_bool m_watchedEverything = true;
};

QString childPath(const QString &folder, const QString &name);
