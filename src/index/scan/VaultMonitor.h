#pragma once
// The two triggers of change scans on a watched vault folder: a change of the folder itself, followed
// by a scan a short delay later, and a repeating timer. It only says when a scan is due, and whether
// that scan should list the whole tree rather than the folders the watcher marked. The timer runs even
// while the folder cannot be watched (it is missing, say), and each tick watches it again once it can.
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>

class VaultMonitor : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultEventDelay {300};
    static constexpr std::chrono::milliseconds defaultScanInterval {5000};
    // A tick this much later than its interval means the machine slept, and the watcher may have
    // missed what changed meanwhile (a vault on a disk mounted elsewhere, say).
    static constexpr std::chrono::milliseconds lateTickTolerance {3000};
    // However healthy the watcher, the whole tree is listed this often.
    static constexpr std::chrono::milliseconds wholeTreeInterval {std::chrono::minutes(10)};

    // Time that keeps running while the machine is suspended.
    using Clock = std::function<std::chrono::milliseconds()>;

    explicit VaultMonitor(QObject *parent = nullptr);

    void setIntervals(std::chrono::milliseconds eventDelay, std::chrono::milliseconds scanInterval);
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Replaces any watch and timer; false when the folder cannot be watched yet.
    bool start(const QString &folder);
    void stop();

Q_SIGNALS:
    // The delay after a change of the folder, with the folder watched when it came.
    void folderScanDue(const QString &folder);
    // wholeTree after a late tick and every wholeTreeInterval; otherwise the marked folders suffice.
    void periodicScanDue(bool wholeTree);

private:
    void tick();

    QFileSystemWatcher m_folderWatcher;
    QString m_folder;
    QTimer m_periodicScanTimer;
    std::chrono::milliseconds m_eventDelay = defaultEventDelay;
    Clock m_clock;
    std::chrono::milliseconds m_lastTick {0};
    std::chrono::milliseconds m_lastWholeTree {0};
};
