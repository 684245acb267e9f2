#pragma once
// Runs the change scans of the watched vault one at a time on a worker of its own: a request made while
// a scan runs is served by one more scan after it. It keeps the folder tree of the last scan and marks,
// through inotify, the folders changed since, so that a scan of the changed folders lists only those;
// where the marks cannot be trusted (a folder left unwatched, lost events, a file system without
// events) every scan lists the whole tree. Lives on the GUI thread.
#include "index/ChangeScan.h"
#include "index/FolderWatcher.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QThreadPool>
#include <functional>
#include <memory>

class ChangeScanner : public QObject {
    Q_OBJECT
public:
    enum class Walk { changedFolders, wholeTree };

    struct Hooks {
        std::function<bool()> isBuilding;
        std::function<QString()> watchedFolder;
        std::function<QHash<QString, IndexedNote>()> indexedNotes;
        // Applies a scan's result; the future ends once its rows are in the database.
        std::function<QFuture<void>(const ChangeScan::Result &)> apply;
    };

    explicit ChangeScanner(Hooks hooks, QObject *parent = nullptr);
    ~ChangeScanner() override;

    void setFolderWatchLimit(int maxWatches) { m_folderWatcher.setWatchLimit(maxWatches); }

    // Starts over for a newly watched vault folder, or for none.
    void startWatching(const QString &root);
    void stopWatching() { startWatching(QString()); }
    // Waits for a scan that is still walking the vault.
    void waitForDone() { m_worker.waitForDone(); }
    // Drops the result of a running scan: the index it compared with is gone.
    void discardRunningScan();

    // Finishes when a scan begun after the request has been applied, or at once when the request is
    // dropped: a build runs, or the folder is no longer the watched vault.
    QFuture<void> requestScan(const QString &folder, Walk walk, bool checkContent = true);

Q_SIGNALS:
    // A scan begins on the worker, listing the folders marked changed or the whole tree.
    void scanStarted(ChangeScanner::Walk walk);

private:
    using Waiters = QList<std::shared_ptr<QPromise<void>>>;

    void startScan(Walk walk, bool checkContent, Waiters waiters);
    void finishScan(quint64 epoch, Walk walk, const ChangeScan::Result &result, Waiters waiters);
    bool canWalkChangedFolders() const;
    static void release(const Waiters &waiters);

    Hooks m_hooks;
    FolderWatcher m_folderWatcher;
    QString m_root;
    FolderTree m_tree;
    bool m_treeValid = false;
    bool m_treeWatched = false;
    bool m_treeHasLinkedNotes = false;
    bool m_eventsReliable = false;
    QSet<QString> m_changedFolders;
    QSet<QString> m_unreadableNotes;

    quint64 m_epoch = 0;
    bool m_running = false;
    bool m_followUp = false;
    Walk m_followUpWalk = Walk::changedFolders;
    bool m_followUpChecksContent = false;
    Waiters m_followUpWaiters;
    // Declared last, so that it is drained before what its scans use goes.
    QThreadPool m_worker;
};
