/*
 * Keeps inotify watches on folders and turns the kernel's events into signals that name the
 * folder. Two hashes, from descriptor to folder and back, mirror each other and change together
 * under the mutex, because scan threads add and remove watches while the owning thread reads
 * events. Events are gathered into sets first and signalled after the lock is released.
 */
#include "index/scan/FolderWatcher.h"

#include "index/text/FileNameCodec.h"

#include <QMutexLocker>
#include <QSet>
#include <QSocketNotifier>

#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Every change of an entry of the folder, and of the folder itself.
const uint32_t watchedEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE
    | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

FolderWatcher::FolderWatcher(QObject *parent)
    : QObject(parent)
    , m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    // Without inotify the descriptor stays negative, and watch() refuses every folder.
    if (m_fd < 0)
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FolderWatcher::processPendingEvents);
}

FolderWatcher::~FolderWatcher()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void FolderWatcher::reset()
{
    QMutexLocker lock(&m_mutex);
    // Raised under the lock, so a watch() on another thread either ends before this and is removed
    // below, or sees the new generation and does nothing.
    ++m_generation;
    for (auto it = m_folderOfWatch.cbegin(); it != m_folderOfWatch.cend(); ++it)
        inotify_rm_watch(m_fd, it.key());
    m_folderOfWatch.clear();
    m_watchOfFolder.clear();
}

bool FolderWatcher::watch(const QString &folder, int generation)
{
    QMutexLocker lock(&m_mutex);
    if (m_fd < 0 || generation != m_generation)
        return false;
    // Asked again even for a watched path: a folder deleted and made anew there is another folder.
    const int limit = m_watchLimit;
    // With a limit of 100 and 100 folders watched, a new folder is refused but one already watched
    // may be asked for again.
    if (limit >= 0 && m_folderOfWatch.size() >= limit && !m_watchOfFolder.contains(folder))
        return false;
    const int descriptor = inotify_add_watch(m_fd, FileNameCodec::encode(folder).constData(), watchedEvents);
    if (descriptor < 0)
        return false;
    // A folder renamed before its old path was unwatched keeps its descriptor: it now has the new path.
    if (const auto previous = m_folderOfWatch.constFind(descriptor); previous != m_folderOfWatch.cend())
        m_watchOfFolder.remove(*previous);
    // A folder made anew at the same path gets another descriptor, say 9 instead of 5. The entry
    // for 5 goes, so that its late events are not taken for the new folder's.
    if (const auto earlier = m_watchOfFolder.constFind(folder);
        earlier != m_watchOfFolder.cend() && *earlier != descriptor)
        m_folderOfWatch.remove(*earlier);
    m_folderOfWatch.insert(descriptor, folder);
    m_watchOfFolder.insert(folder, descriptor);
    return true;
}

void FolderWatcher::unwatch(const QString &folder, int generation)
{
    QMutexLocker lock(&m_mutex);
    if (generation != m_generation)
        return;
    // After a rename already seen by watch(), the old path is no longer here, so the watch now
    // serving the new path is left alone.
    const auto found = m_watchOfFolder.constFind(folder);
    if (found == m_watchOfFolder.cend())
        return;
    const int descriptor = *found;
    m_watchOfFolder.erase(found);
    inotify_rm_watch(m_fd, descriptor);
    m_folderOfWatch.remove(descriptor);
}

// The caller holds the mutex. The kernel has already ended this watch, so only the two hashes are
// cleaned.
void FolderWatcher::forgetLocked(int descriptor)
{
    const auto found = m_folderOfWatch.constFind(descriptor);
    if (found == m_folderOfWatch.cend())
        return;
    m_watchOfFolder.remove(*found);
    m_folderOfWatch.erase(found);
}

void FolderWatcher::processPendingEvents()
{
    if (m_fd < 0)
        return;
    alignas(struct inotify_event) char buffer[16384];
    QSet<QString> changed;
    QSet<QString> lost;
    bool overflowed = false;
    for (;;) {
        // The descriptor does not block: once the queue is empty, read fails and the loop ends.
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        if (length <= 0)
            break;
        QMutexLocker lock(&m_mutex);
        for (ssize_t offset = 0; offset < length;) {
            const auto *event = reinterpret_cast<const struct inotify_event *>(buffer + offset);
            // An event is a header followed by len bytes of name, so the next one starts after
            // both.
            offset += ssize_t(sizeof(struct inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                overflowed = true;
                continue;
            }
            // Events still queued for a watch already removed find no folder and are skipped.
            const QString folder = m_folderOfWatch.value(event->wd);
            if (folder.isEmpty())
                continue;
            // A deleted folder lands in both sets, as its IN_IGNORED event follows separately.
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT))
                lost.insert(folder);
            else
                changed.insert(folder);
            if (event->mask & IN_IGNORED)
                forgetLocked(event->wd);
        }
    }
    if (overflowed)
        Q_EMIT eventsLost();
    // A hundred writes in one folder give one signal. The mutex is free by now, so a slot may call
    // back into the watcher.
    for (const QString &folder : std::as_const(changed))
        Q_EMIT folderChanged(folder);
    for (const QString &folder : std::as_const(lost))
        Q_EMIT folderLost(folder);
}
