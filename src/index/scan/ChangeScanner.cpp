/*
 * Decides when the vault is scanned and how much of it, and passes each result on to be written. A
 * request or the timer leads to startScan, which gives a worker its own copy of the tree, the
 * marks and the index. finishScan takes the new tree back on this object's thread and calls the
 * apply hook, and finishWrites releases the callers that wait. Because a scan works on copies, the
 * members need no lock; the threads share only the folder watcher and the cancel flag. The epoch
 * tells a result that still counts from one dropped in the meantime.
 */
#include "index/scan/ChangeScanner.h"

#include "index/text/FileNameCodec.h"

#include <QDir>
#include <QtConcurrent/QtConcurrentRun>

#include <sys/vfs.h>

namespace {

// Network and user-space file systems accept watches but report no change made elsewhere. Unknown
// while the folder is missing.
std::optional<bool> reportsChanges(const QString &folder)
{
    struct statfs info;
    if (statfs(FileNameCodec::encode(folder).constData(), &info) != 0)
        return std::nullopt;
    // The type field can be signed, and a constant such as 0xFF534D42 would be negative in 32
    // bits; the cast makes it match the case labels.
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969UL: // NFS
    case 0x517BUL: // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x65735546UL: // FUSE
    case 0x01021997UL: // 9P
    case 0x564C43UL: // VirtualBox shared folders
        return false;
    default:
        return true;
    }
}

QString parentFolder(const QString &path)
{
    return path.left(path.lastIndexOf(u'/'));
}

} // namespace

ChangeScanner::ChangeScanner(Hooks hooks, QThreadPool &worker, QThreadPool &readers, QObject *parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
    , m_worker(worker)
    , m_readers(readers)
{
    m_changeScanTimer.setSingleShot(true);
    m_changeScanTimer.setInterval(defaultChangeDelay);
    connect(&m_changeScanTimer, &QTimer::timeout, this,
        [this] { requestScan(m_hooks.watchedFolder(), Walk::changedFolders); });
    connect(&m_folderWatcher, &FolderWatcher::folderChanged, this, &ChangeScanner::markChanged);
    connect(&m_folderWatcher, &FolderWatcher::folderLost, this, [this](const QString &folder) {
        if (folder == m_root) {
            // Whatever comes back in its place may lie on another file system.
            m_treeValid = false;
            m_rootReportsChanges.reset();
            return;
        }
        // Both are needed: the parent's listing shows whether the folder is gone, but one deleted
        // and made anew under the same name looks unchanged there, and only its own mark gets it
        // listed again.
        markChanged(folder);
        markChanged(parentFolder(folder));
    });
    connect(&m_folderWatcher, &FolderWatcher::eventsLost, this, [this] {
        // The timer asks for the changed folders only, but with an invalid tree startScan lists
        // everything.
        m_treeValid = false;
        m_changeScanTimer.start();
    });
}

void ChangeScanner::markChanged(const QString &folder)
{
    m_changedFolders.insert(folder);
    // Not restarted by later changes, which the same scan picks up.
    if (!m_changeScanTimer.isActive())
        m_changeScanTimer.start();
}

// The running scan is discarded first, so that its result cannot fill the state cleared below.
// Resetting the watcher starts a new generation, which makes late watch calls from that scan do
// nothing.
void ChangeScanner::startWatching(const QString &root)
{
    discardRunningScan();
    m_folderWatcher.reset();
    m_root = root.isEmpty() ? QString() : QDir::cleanPath(root);
    m_tree.clear();
    m_treeWatched = false;
    m_treeHasLinkedNotes = false;
    m_changedFolders.clear();
    m_changeScanTimer.stop();
    m_unreadableNotes.clear();
    m_rootReportsChanges = m_root.isEmpty() ? std::optional<bool>(false) : reportsChanges(m_root);
}

void ChangeScanner::discardRunningScan()
{
    // The scan may go on for a while: m_running stays set until finishScan meets the old epoch,
    // and requests made until then wait for the follow-up.
    ++m_epoch;
    m_treeValid = false;
    if (m_runningCancelled)
        *m_runningCancelled = true;
}

QFuture<void> ChangeScanner::requestScan(const QString &folder, Walk walk, bool checkContent)
{
    if (m_hooks.isBuilding() || folder.isEmpty() || folder != m_hooks.watchedFolder())
        return QtFuture::makeReadyFuture();
    auto waiter = std::make_shared<QPromise<void>>();
    waiter->start();
    QFuture<void> future = waiter->future();
    // The running scan may already have passed the place that changed, so it cannot serve this
    // request. All requests made meanwhile share one follow-up that covers the widest of them: one
    // for the changed folders with a content check and one for the whole tree without it become a
    // whole-tree scan with the check.
    if (m_running) {
        m_followUp = true;
        if (walk == Walk::wholeTree)
            m_followUpWalk = Walk::wholeTree;
        m_followUpChecksContent = m_followUpChecksContent || checkContent;
        m_followUpWaiters.append(waiter);
        return future;
    }
    startScan(walk, checkContent, {waiter});
    return future;
}

// A file system that is still unknown counts as one that reports nothing.
bool ChangeScanner::canWalkChangedFolders() const
{
    return m_treeValid && m_treeWatched && m_folderWatcher.isAvailable() && m_rootReportsChanges.value_or(false);
}

// Pending events come first because their signals are handled before the call returns: they add
// marks, may start the timer stopped next, and can invalidate the tree on which the choice of walk
// depends.
void ChangeScanner::startScan(Walk walk, bool checkContent, Waiters waiters)
{
    // Events of changes made before this request may still wait in the kernel's queue.
    m_folderWatcher.processPendingEvents();
    m_changeScanTimer.stop(); // this scan takes every change marked so far
    const bool incremental = walk == Walk::changedFolders && canWalkChangedFolders();
    if (incremental && m_changedFolders.isEmpty() && m_unreadableNotes.isEmpty() && !m_treeHasLinkedNotes) {
        // Nothing changed since the last scan, whose rows may still be on their way to the database.
        releaseAfterWrites(waiters);
        return;
    }

    ChangeScan::Request request;
    request.root = m_root;
    request.checkContent = checkContent;
    request.incremental = incremental;
    request.tree = m_tree;
    // Marks made from here on belong to the next scan.
    request.changedFolders = std::exchange(m_changedFolders, {});
    request.unreadableNotes = m_unreadableNotes;
    request.indexed = m_hooks.indexedNotes();
    request.watcher = &m_folderWatcher;
    request.watchGeneration = m_folderWatcher.generation();
    request.readers = &m_readers;
    // Each scan has a flag of its own. The request holds a bare pointer to it, which stays valid
    // because the shared pointer is kept until finishScan, after the scan has returned.
    m_runningCancelled = std::make_shared<std::atomic_bool>(false);
    request.cancelled = m_runningCancelled.get();

    m_running = true;
    const quint64 epoch = m_epoch;
    // Records what is really done: a request for the changed folders that falls back to the whole
    // tree counts as wholeTree.
    const Walk walked = incremental ? Walk::changedFolders : Walk::wholeTree;
    Q_EMIT scanStarted(walked);
    QtConcurrent::run(&m_worker, [request = std::move(request)] {
        return ChangeScan::run(request);
    }).then(this, [this, epoch, walked, waiters](const ChangeScan::Result &result) {
        finishScan(epoch, walked, result, waiters);
    });
}

void ChangeScanner::finishScan(quint64 epoch, Walk walk, const ChangeScan::Result &result, Waiters waiters)
{
    if (epoch == m_epoch) {
        if (!result.listingFailed) {
            if (!m_rootReportsChanges)
                m_rootReportsChanges = reportsChanges(m_root);
            m_tree = result.tree;
            m_treeValid = true;
            // An incremental scan tries to watch only what it lists, so it can clear this flag but
            // not set it; that takes a walk of the whole tree.
            m_treeWatched = result.watchedEverything && (walk == Walk::wholeTree || m_treeWatched);
            m_treeHasLinkedNotes = std::any_of(m_tree.cbegin(), m_tree.cend(),
                [](const FolderListing &folder) { return !folder.linkedNotes.isEmpty(); });
            m_unreadableNotes = result.unreadableNotes;
        }
        // Whoever waits for a scan may read the database next: release them once it is written.
        ++m_writesInFlight;
        m_waitingForWrites += waiters;
        // A future takes one continuation only, so each scan's writes have their own, counted here.
        m_hooks.apply(result).then(this, [this] { finishWrites(); });
    } else {
        release(waiters);
    }
    m_running = false;
    m_runningCancelled.reset();

    if (!m_followUp)
        return;
    // The follow-up's state is taken out before startScan, so that requests made while it starts
    // gather for yet another scan.
    m_followUp = false;
    Waiters followers = std::exchange(m_followUpWaiters, {});
    const Walk followUpWalk = std::exchange(m_followUpWalk, Walk::changedFolders);
    const bool followUpChecksContent = std::exchange(m_followUpChecksContent, false);
    if (m_hooks.isBuilding() || m_root.isEmpty()) {
        release(followers);
        return;
    }
    startScan(followUpWalk, followUpChecksContent, std::move(followers));
}

void ChangeScanner::releaseAfterWrites(const Waiters &waiters)
{
    if (m_writesInFlight == 0)
        release(waiters);
    else
        m_waitingForWrites += waiters;
}

void ChangeScanner::finishWrites()
{
    // If a second scan is applied while the first is still being written, the count goes from 2 to
    // 1 and nobody is released until it reaches 0. The list is emptied before the promises finish,
    // because a continuation may ask for a new scan.
    if (--m_writesInFlight == 0)
        release(std::exchange(m_waitingForWrites, {}));
}

void ChangeScanner::release(const Waiters &waiters)
{
    for (const auto &waiter : waiters)
        waiter->finish();
}
