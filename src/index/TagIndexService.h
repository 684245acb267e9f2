#pragma once
// The search index of the vault: in-memory tag and metadata maps, the SQLite store of note texts, and
// the published state the windows show. State and signals live on the GUI thread, which never waits for
// a worker; reading, cleaning and every database call run on the index's own workers (IndexWorkers):
// the writes in order on the writer, the full-text searches with read-only connections of their own.
#include "index/FileMetadata.h"
#include "index/IndexMaps.h"
#include "index/IndexStatus.h"
#include "index/IndexWorkers.h"
#include "index/build/IndexBuildJob.h"
#include "index/scan/ChangeScanner.h"
#include "index/scan/VaultMonitor.h"
#include "index/search/IndexSearchOutcome.h"
#include "index/search/IndexSearchResult.h"
#include "index/search/NameListCache.h"
#include "index/search/SearchMetrics.h"
#include "index/store/IndexDatabase.h"
#include "index/store/SearchConnectionPool.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFuture>
#include <QObject>
#include <atomic>
#include <chrono>
#include <memory>

class TagIndexService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isIndexing READ isIndexing NOTIFY isIndexingChanged)
    Q_PROPERTY(double indexingProgress READ indexingProgress NOTIFY indexingProgressChanged)
    Q_PROPERTY(int indexedFileCount READ indexedFileCount NOTIFY indexedFileCountChanged)
    Q_PROPERTY(int totalFileCount READ totalFileCount NOTIFY totalFileCountChanged)
    Q_PROPERTY(QDateTime lastIndexUpdate READ lastIndexUpdate NOTIFY lastIndexUpdateChanged)
    Q_PROPERTY(IndexStatus indexStatus READ indexStatus NOTIFY indexStatusChanged)

public:
    using Status = IndexStatus;

    struct TagCount {
        QString tag;
        int count = 0;
    };

    // The store lives at databasePath; the database is opened on the index's writer.
    explicit TagIndexService(const QString &databasePath, QObject *parent = nullptr);
    ~TagIndexService() override;

    // Stops watching and cancels the running build and scans (the build's rows roll back), then waits
    // for the workers for at most a second. Runs when the application quits, so that quitting never
    // hangs on a slow disk; searches asked for afterwards answer with nothing.
    void shutdown();

    // The application's index, with "TagIndex.db" in the application data folder.
    static TagIndexService &shared();
    static QString defaultDatabasePath();

    // Builds the index of the vault folder from scratch; the future finishes when the build has ended.
    // A request for the folder already being built returns at once; a request for another folder
    // supersedes the running build, which stops and publishes nothing more. Unless asked to rewrite
    // every row, the build keeps the stored rows of the notes unchanged since they were written.
    QFuture<void> buildIndex(const QString &vaultPath, IndexBuildJob::Rows rows = IndexBuildJob::Rows::keepUnchanged);
    // Drops the vault the index holds or is building, for one that cannot be indexed: nothing is
    // watched or found any more, and the status is the given error until the next build.
    void forgetVault(const QString &reason);
    // The folder of the running or the last build; empty before one and after forgetVault().
    QString indexedVaultPath() const;

    bool isIndexing() const { return m_isIndexing; }
    double indexingProgress() const { return m_indexingProgress; }
    int indexedFileCount() const { return m_indexedFileCount; }
    int totalFileCount() const { return m_totalFileCount; }
    // Invalid until the index first changes.
    QDateTime lastIndexUpdate() const { return m_lastIndexUpdate; }
    IndexStatus indexStatus() const { return m_indexStatus; }

    // The vault folder being watched since the last successful build; empty before one, or when the
    // folder could not be watched.
    QString monitoredPath() const { return m_monitoredPath; }
    const IndexMaps &maps() const { return m_maps; }

    // How long after a change of the vault folder, or of a folder below it, it is scanned, and how often
    // it is scanned anyway.
    void setMonitoringIntervals(std::chrono::milliseconds eventDelay, std::chrono::milliseconds scanInterval);
    // Bounds the vault folders watched for changes (the system's own limit applies in any case).
    void setFolderWatchLimit(int maxWatches);

    // One change scan of the whole vault folder; dropped while a build runs or for a folder that is not
    // the watched vault. Scans run one at a time; the future finishes when one begun after the call ends.
    QFuture<void> scanForChanges(const QString &path, bool checkContent = true);
    // Brings the index up to date with the watched vault before a search: lists again only the folders
    // changed since the last scan where that can be trusted. Does nothing when no folder is watched.
    QFuture<void> refreshIndex();
    // Reads one note again and replaces its entries and its row; nothing changes when it cannot be read.
    QFuture<void> updateFile(const QString &path);
    // Takes one note out of the maps and the store.
    void removeFile(const QString &path);

    // Notes whose file name holds every word of the query and that carry its every "#tag", newest
    // first, at most 50; answers are cached for five minutes or until the index changes.
    QFuture<IndexSearchOutcome> searchNotes(const QString &query, const QString &vaultPath);
    // The 50 best notes of the full-text store for the query, with marked snippets; the word search
    // in memory when the store gives nothing. Empty and "#" queries go to searchNotes.
    QFuture<IndexSearchOutcome> searchContent(const QString &query, const QString &vaultPath);

    // Every tag with the number of notes that carry it, most used first, then by tag.
    QList<TagCount> getAllTagsWithCounts() const;
    // The tags that begin with the query in any case: the exact tag first, then most used.
    QList<TagCount> searchTags(const QString &query) const;

Q_SIGNALS:
    void isIndexingChanged(bool isIndexing);
    void indexingProgressChanged(double progress);
    void indexedFileCountChanged(int count);
    void totalFileCountChanged(int count);
    void lastIndexUpdateChanged(const QDateTime &time);
    void indexStatusChanged(const IndexStatus &status);

private:
    QFuture<void> performIndexBuild(const std::shared_ptr<IndexBuildJob> &job);
    void applyListing(const std::shared_ptr<IndexBuildJob> &job, int totalFileCount);
    void applyBatch(const std::shared_ptr<IndexBuildJob> &job, const QList<FileMetadata> &notes, int indexedFileCount);
    void finishBuild(const std::shared_ptr<IndexBuildJob> &job, IndexBuildJob::Outcome outcome);
    // Searches a store that cannot be written once it is known to hold what the build read.
    QFuture<void> compareReadOnlyStore(const std::shared_ptr<IndexBuildJob> &job);
    void clearIndex();
    void startFileMonitoring(const QString &path);
    void stopFileMonitoring();

    QFuture<IndexSearchOutcome> performInMemoryContentSearch(const QString &query, const QElapsedTimer &startTime);
    // The vault folder while it cannot be listed; empty otherwise.
    QString missingVaultFolder() const;
    static IndexSearchOutcome withoutNotesIn(IndexSearchOutcome outcome, const QString &folder);
    QFuture<void> applyScan(const ChangeScan::Result &result);
    // Builds the name search's list of the maps as they are now, before a search waits for it.
    void prepareNameList();
    void applyUpdate(const FileMetadata &metadata);
    void applyRemoval(const QString &path);
    void reportScanFailure();
    // While the store is behind the maps the maps keep every note's cleaned text, for the search over memory.
    void setStoreCurrent(bool current);
    // On the writer, after a write that failed: the store is behind until a build succeeds, and the
    // maps are to hold every note's text.
    void reportUnwrittenNotes(const QList<FileMetadata> &unwritten, bool textsHeld);

    void setIsIndexing(bool value);
    void setIndexingProgress(double value);
    void setIndexedFileCount(int value);
    void setTotalFileCount(int value);
    void setLastIndexUpdate(const QDateTime &value);
    void setIndexStatus(const IndexStatus &value);
    IndexStatus readyStatus() const;

    IndexMaps m_maps;
    bool m_isIndexing = false;
    double m_indexingProgress = 0.0;
    int m_indexedFileCount = 0;
    int m_totalFileCount = 0;
    QDateTime m_lastIndexUpdate;
    IndexStatus m_indexStatus = IndexStatus::notStarted();
    QString m_monitoredPath;
    std::shared_ptr<IndexBuildJob> m_currentBuild;
    // The vault folder could not be listed by the last build or scan: its error clears at the next
    // good scan, and until then no result names a note inside it.
    bool m_vaultMissing = false;
    // Whether the store holds what the maps hold; the full-text searches read memory while it does not.
    bool m_storeCurrent = true;
    // The database opened, so the texts of a current store need not be held in memory.
    bool m_textsInStore = false;
    std::atomic_bool m_stopping = false;

    // Before everything its tasks use: the destructor drains it while all of that is still there.
    IndexWorkers m_workers;
    std::unique_ptr<IndexDatabase> m_database;
    // Whether the store opened; ready once the writer has opened it and made its tables.
    QFuture<bool> m_databaseOpened;
    SearchConnectionPool m_searchConnections;
    NameListCache m_nameLists;
    VaultMonitor m_monitor;
    ChangeScanner m_scanner;
};
