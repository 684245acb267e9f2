#pragma once
// Watches folders of the vault through inotify, only to say which of them changed since they were last
// listed; it starts no scan. watch() and unwatch() may be called from any thread, and a call made for an
// earlier generation (before reset()) does nothing. Events arrive on the thread that owns the watcher.
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <atomic>

class QSocketNotifier;

class FolderWatcher : public QObject {
    Q_OBJECT
public:
    explicit FolderWatcher(QObject *parent = nullptr);
    ~FolderWatcher() override;

    bool isAvailable() const { return m_fd >= 0; }
    // Bounds the folders watched at once, below the system's own limit; -1 means no bound of ours.
    void setWatchLimit(int maxWatches) { m_watchLimit = maxWatches; }

    // Forgets every watch and starts a new generation.
    void reset();
    int generation() const { return m_generation; }

    // False when the folder cannot be watched (the system's watch limit, a vanished folder): its
    // changes then go unseen, so whoever relies on the marks must list the whole tree instead.
    bool watch(const QString &folder, int generation);
    void unwatch(const QString &folder, int generation);

    // Reads the events already queued; the signals below are emitted before it returns.
    void processPendingEvents();

Q_SIGNALS:
    // Something in the folder, or the folder itself, changed.
    void folderChanged(const QString &folder);
    // The folder itself was deleted or moved away.
    void folderLost(const QString &folder);
    // The kernel dropped events: any folder may have changed.
    void eventsLost();

private:
    void forgetLocked(int descriptor);

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    std::atomic_int m_generation = 0;
    std::atomic_int m_watchLimit = -1;
    mutable QMutex m_mutex;
    QHash<int, QString> m_folderOfWatch;
    QHash<QString, int> m_watchOfFolder;
};
