#pragma once
// The search index of the vault: in-memory tag and metadata maps, the SQLite store of note texts, and
// the published state the windows show. State and signals live on the GUI thread; reading, cleaning
// and every database call run on workers, the database ones in order on one database worker.
#include "index/FileMetadata.h"
#include "index/IndexBuildJob.h"
#include "index/IndexDatabase.h"
#include "index/IndexMaps.h"
#include "index/IndexSearchResult.h"
#include "index/IndexStatus.h"
#include "index/SearchMetrics.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QThreadPool>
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

    // The store lives at databasePath; the database is opened on the database worker.
    explicit TagIndexService(const QString &databasePath, QObject *parent = nullptr);
    ~TagIndexService() override;

    // The application's index, with "TagIndex.db" in the application data folder.
    static TagIndexService &shared();
    static QString defaultDatabasePath();

    // Builds the index of the vault folder from scratch; the future finishes when the build has ended.
    // A request for the folder already being built returns at once; a request for another folder
    // supersedes the running build, which stops and publishes nothing more.
    QFuture<void> buildIndex(const QString &vaultPath);

    bool isIndexing() const { return m_isIndexing; }
    double indexingProgress() const { return m_indexingProgress; }
    int indexedFileCount() const { return m_indexedFileCount; }
    int totalFileCount() const { return m_totalFileCount; }
    // Invalid until the index first changes.
    QDateTime lastIndexUpdate() const { return m_lastIndexUpdate; }
    IndexStatus indexStatus() const { return m_indexStatus; }

    // The vault folder of the last successful build; empty before one.
    QString monitoredPath() const { return m_monitoredPath; }
    const IndexMaps &maps() const { return m_maps; }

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
    void clearIndex();
    void startFileMonitoring(const QString &path);

    void setIsIndexing(bool value);
    void setIndexingProgress(double value);
    void setIndexedFileCount(int value);
    void setTotalFileCount(int value);
    void setLastIndexUpdate(const QDateTime &value);
    void setIndexStatus(const IndexStatus &value);

    IndexMaps m_maps;
    bool m_isIndexing = false;
    double m_indexingProgress = 0.0;
    int m_indexedFileCount = 0;
    int m_totalFileCount = 0;
    QDateTime m_lastIndexUpdate;
    IndexStatus m_indexStatus = IndexStatus::notStarted();
    QString m_monitoredPath;
    std::shared_ptr<IndexBuildJob> m_currentBuild;

    std::unique_ptr<IndexDatabase> m_database;
    // Declared after the database so that it is drained before the database goes.
    QThreadPool m_databaseWorker;
};
