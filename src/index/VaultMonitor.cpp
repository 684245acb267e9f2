/*
 * Relays folder-change events, each after a delay, and timer ticks as signals; start() goes
 * through stop() first, so at most one folder is watched at a time.
 */
#include "index/VaultMonitor.h"

#include "index/IndexLogging.h"

VaultMonitor::VaultMonitor(QObject *parent)
    : QObject(parent)
{
    m_periodicScanTimer.setInterval(defaultScanInterval);
    connect(&m_periodicScanTimer, &QTimer::timeout, this, &VaultMonitor::periodicScanDue);
    // Every event gets its own delayed scan; the scans themselves run one at a time.
    connect(&m_folderWatcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString &folder) {
        // The folder is captured as the event comes, so a scan still pending when start() moves to
        // another folder names the one that changed.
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
    if (!m_folderWatcher.addPath(folder)) {
        qCCritical(lcTagIndex, "Failed to open path for monitoring: %s", qUtf8Printable(folder));
        return false;
    }
    m_periodicScanTimer.start();
    return true;
}

void VaultMonitor::stop()
{
    const QStringList watched = m_folderWatcher.directories();
    // removePaths() warns when given an empty list, as it would be on the first start().
    if (!watched.isEmpty())
        m_folderWatcher.removePaths(watched);
    m_periodicScanTimer.stop();
}
