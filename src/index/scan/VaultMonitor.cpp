#include "index/scan/VaultMonitor.h"

#include "common/LoggingCategories.h"

#include <QFileInfo>

#include <time.h>

namespace {

// The monotonic clock stops while the machine sleeps; the boot-time clock does not.
std::chrono::milliseconds sinceBoot()
{
    struct timespec now { };
    clock_gettime(CLOCK_BOOTTIME, &now);
    return std::chrono::seconds(now.tv_sec)
        + std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(now.tv_nsec));
}

} // namespace

VaultMonitor::VaultMonitor(QObject *parent)
    : QObject(parent)
    , m_clock(&sinceBoot)
{
    m_periodicScanTimer.setInterval(defaultScanInterval);
    connect(&m_periodicScanTimer, &QTimer::timeout, this, &VaultMonitor::tick);
    // Every event gets its own delayed scan; the scans themselves run one at a time.
    connect(&m_folderWatcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString &folder) {
        QTimer::singleShot(m_eventDelay, this, [this, folder] { Q_EMIT folderScanDue(folder); });
    });
}

void VaultMonitor::setIntervals(std::chrono::milliseconds eventDelay, std::chrono::milliseconds scanInterval)
{
    m_eventDelay = eventDelay;
    m_periodicScanTimer.setInterval(scanInterval);
}

bool VaultMonitor::start(const QString &folder)
{
    stop();
    m_folder = folder;
    // Watching starts with a whole listing of its own.
    m_lastTick = m_lastWholeTree = m_clock();
    m_periodicScanTimer.start();
    if (!m_folderWatcher.addPath(folder)) {
        qCCritical(lcTagIndex, "Failed to open path for monitoring: %s", qUtf8Printable(folder));
        return false;
    }
    return true;
}

void VaultMonitor::stop()
{
    const QStringList watched = m_folderWatcher.directories();
    if (!watched.isEmpty())
        m_folderWatcher.removePaths(watched);
    m_periodicScanTimer.stop();
    m_folder.clear();
}

void VaultMonitor::tick()
{
    // A folder deleted or moved away loses its watch; once one is there again it is watched anew.
    // Asked only for a folder that is there, as Qt warns of every path it cannot watch.
    if (m_folderWatcher.directories().isEmpty() && QFileInfo(m_folder).isDir())
        m_folderWatcher.addPath(m_folder);
    const std::chrono::milliseconds now = m_clock();
    const bool late = now - m_lastTick > m_periodicScanTimer.intervalAsDuration() + lateTickTolerance;
    const bool wholeTree = late || now - m_lastWholeTree >= wholeTreeInterval;
    m_lastTick = now;
    if (wholeTree) {
        qCInfo(lcTagIndex, late ? "Late periodic scan, listing the whole vault" : "Listing the whole vault");
        m_lastWholeTree = now;
    }
    Q_EMIT periodicScanDue(wholeTree);
}
