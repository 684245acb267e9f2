#pragma once
// One change scan of a vault, run on a worker: lists the notes, compares each with what the index holds
// and reads again the new and changed ones. A full scan lists the whole tree; an incremental one lists
// again only the folders marked changed since the last scan and keeps the rest of the tree as it was.
// A note is read only when its stat(2) signature differs from the one seen when it was last read.
#include "index/FileMetadata.h"
#include "index/IndexedNote.h"
#include "index/build/VaultWalker.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <atomic>
#include <optional>

class FolderWatcher;
class QThreadPool;

class ChangeScan {
public:
    struct Request {
        QString root;
        bool checkContent = true;
        bool incremental = false;
        FolderTree tree; // the folders as the last scan listed them
        QSet<QString> changedFolders; // incremental: the folders marked changed since
        QSet<QString> unreadableNotes; // incremental: listed notes that could not be read last time
        QHash<QString, IndexedNote> indexed;
        FolderWatcher *watcher = nullptr;
        int watchGeneration = 0;
        QThreadPool *readers = nullptr; // lists the folders and compares the notes; not the scan's own
        // Set when the scan's result is no longer wanted: it then stops early and its result is discarded.
        const std::atomic_bool *cancelled = nullptr;
    };

    // A note to update (metadata absent when it could not be read) or to remove.
    struct Change {
        QString path;
        std::optional<FileMetadata> metadata;
        bool removed = false;
    };

    struct Result {
        bool listingFailed = false;
        QList<Change> changes;
        // Notes read again and found unchanged, with the signature seen before the read.
        QHash<QString, StatSignature> confirmed;
        FolderTree tree;
        QSet<QString> unreadableNotes;
        bool watchedEverything = false;
    };

    static Result run(const Request &request);

private:
    explicit ChangeScan(const Request &request);
    void runFull();
    void runIncremental();
    void relist(const QStringList &folders, QList<ListedNote> &listed, QSet<QString> &vanished);
    void dropSubtree(const QString &folder, QSet<QString> &vanished);
    // Counts in stillIndexed the listed notes that the index holds.
    void examineAll(const QList<ListedNote> &listed, std::atomic<qsizetype> *stillIndexed = nullptr);
    void examine(const ListedNote &note);
    void update(const QString &path);
    void remove(const QSet<QString> &vanished);
    bool isCancelled() const { return m_request.cancelled && *m_request.cancelled; }

    const Request &m_request;
    VaultWalker m_walker;
    QString m_root;
    Result m_result;
};
