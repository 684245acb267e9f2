#pragma once
// The two triggers of change scans on a watched vault folder: a change of the folder itself, followed
// by a scan a short delay later, and a repeating timer. It only says when a scan is due.
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

class VaultMonitor : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultEventDelay {300};
    static constexpr std::chrono::milliseconds defaultScanInterval {5000};

    explicit VaultMonitor(QObject *parent = nullptr);

    void setIntervals(std::chrono::milliseconds eventDelay, std::chrono::milliseconds scanInterval);

    // Replaces any watch and timer; false (and nothing running) when the folder cannot be watched.
    bool start(const QString &folder);
    void stop();

Q_SIGNALS:
    // The delay after a change of the folder, with the folder watched when it came.
    void folderScanDue(const QString &folder);
    void periodicScanDue();

private:
    QFileSystemWatcher m_folderWatcher;
    QTimer m_periodicScanTimer;
    std::chrono::milliseconds m_eventDelay = defaultEventDelay;
};
