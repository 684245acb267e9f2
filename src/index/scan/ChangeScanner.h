#pragma once
// Runs the change scans of the watched vault one at a time on a worker: a request made while a scan runs
// is served by one more scan after it. It keeps the folder tree of the last scan and marks,
// through inotify, the folders changed since, so that a scan of the changed folders lists only those;
// where the marks cannot be trusted (a folder left unwatched, lost events, a file system without
// events) every scan lists the whole tree. A marked change is scanned by itself a moment later, so
// that it is searchable without waiting for a search or the periodic scan. Lives on the GUI thread.
#include "index/scan/ChangeScan.h"
#include "index/scan/FolderWatcher.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class ChangeScanner : public QObject {
    Q_OBJECT
public:
    enum class Walk { changedFolders, wholeTree };

    // How long after the first change marked since the last scan the changed folders are scanned: a
    // burst of changes (a checkout, a sync) is scanned once, and no change waits longer.
    static constexpr std::chrono::milliseconds defaultChangeDelay {250};

    struct Hooks {
        std::function<bool()> isBuilding;
        std::function<QString()> watchedFolder;
        std::function<QHash<QString, IndexedNote>()> indexedNotes;
        // Applies a scan's result; the future ends once its rows are in the database.
        std::function<QFuture<void>(const ChangeScan::Result &)> apply;
    };

    // Scans run on worker (one thread) and list and compare on readers; the owner drains both before
    // the scanner goes.
    ChangeScanner(Hooks hooks, QThreadPool &worker, QThreadPool &readers, QObject *parent = nullptr);

    void setFolderWatchLimit(int maxWatches) { m_folderWatcher.setWatchLimit(maxWatches); }
    void setChangeDelay(std::chrono::milliseconds delay) { m_changeScanTimer.setInterval(delay); }

    // Starts over for a newly watched vault folder, or for none.
    void startWatching(const QString &root);
    void stopWatching() { startWatching(QString()); }
    // Stops a running scan and drops its result: the index it compared with is gone.
    void discardRunningScan();

    // Finishes when a scan begun after the request has been applied, or at once when the request is
    // dropped: a build runs, or the folder is no longer the watched vault.
    QFuture<void> requestScan(const QString &folder, Walk walk, bool checkContent = true);

Q_SIGNALS:
    // A scan begins on the worker, listing the folders marked changed or the whole tree.
    void scanStarted(ChangeScanner::Walk walk);

private:
    using Waiters = QList<std::shared_ptr<QPromise<void>>>;

    void markChanged(const QString &folder);
    void startScan(Walk walk, bool checkContent, Waiters waiters);
    void finishScan(quint64 epoch, Walk walk, const ChangeScan::Result &result, Waiters waiters);
    bool canWalkChangedFolders() const;
    void releaseAfterWrites(const Waiters &waiters);
    void finishWrites();
    static void release(const Waiters &waiters);

    Hooks m_hooks;
    FolderWatcher m_folderWatcher;
    QString m_root;
    FolderTree m_tree;
    bool m_treeValid = false;
    bool m_treeWatched = false;
    bool m_treeHasLinkedNotes = false;
    // Whether the vault's file system reports changes; unknown while the vault is missing.
    std::optional<bool> m_rootReportsChanges;
    QSet<QString> m_changedFolders;
    QTimer m_changeScanTimer;
    QSet<QString> m_unreadableNotes;

    QThreadPool &m_worker;
    QThreadPool &m_readers;
    // Whoever waits for a scan may read the database next: they are released once the writes of every
    // scan applied so far have ended.
    int m_writesInFlight = 0;
    Waiters m_waitingForWrites;
    quint64 m_epoch = 0;
    std::shared_ptr<std::atomic_bool> m_runningCancelled;
    bool m_running = false;
    bool m_followUp = false;
    Walk m_followUpWalk = Walk::changedFolders;
    bool m_followUpChecksContent = false;
    Waiters m_followUpWaiters;
};
