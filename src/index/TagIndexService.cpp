#include "index/TagIndexService.h"

#include "index/IndexBuildJob.h"
#include "index/IndexLogging.h"

#include <QDir>
#include <QPromise>
#include <QStandardPaths>
#include <algorithm>

TagIndexService::TagIndexService(const QString &databasePath, QObject *parent)
    : QObject(parent)
    , m_database(std::make_unique<IndexDatabase>(databasePath))
{
    m_databaseWorker.setMaxThreadCount(1);
    m_databaseWorker.setExpiryTimeout(-1);
    m_databaseWorker.start([database = m_database.get()] { database->initialize(); });
}

TagIndexService::~TagIndexService()
{
    if (m_currentBuild)
        m_currentBuild->cancel();
    m_databaseWorker.waitForDone();
}

TagIndexService &TagIndexService::shared()
{
    // Never released: the index lives as long as the process.
    static TagIndexService *instance = new TagIndexService(defaultDatabasePath());
    return *instance;
}

QString TagIndexService::defaultDatabasePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("TagIndex.db"));
}

QFuture<void> TagIndexService::buildIndex(const QString &vaultPath)
{
    // The duplicate test comes first: cancelling before it would stop the build it duplicates.
    if (m_isIndexing && m_currentBuild && m_currentBuild->vaultPath() == vaultPath) {
        qCInfo(lcTagIndex, "Already indexing vault at %s, skipping duplicate request", qUtf8Printable(vaultPath));
        return QtFuture::makeReadyFuture();
    }
    if (m_currentBuild)
        m_currentBuild->cancel();
    m_currentBuild = std::make_shared<IndexBuildJob>(vaultPath);
    return performIndexBuild(m_currentBuild);
}

QList<TagIndexService::TagCount> TagIndexService::getAllTagsWithCounts() const
{
    return searchTags(QString());
}

QList<TagIndexService::TagCount> TagIndexService::searchTags(const QString &query) const
{
    const QString lowered = query.toLower();
    QList<TagCount> rows;
    for (auto it = m_maps.tagToFiles().cbegin(); it != m_maps.tagToFiles().cend(); ++it) {
        // An empty tag is no suggestion.
        if (!it.key().isEmpty() && it.key().startsWith(lowered))
            rows.append({it.key(), int(it.value().size())});
    }
    std::sort(rows.begin(), rows.end(), [&lowered](const TagCount &a, const TagCount &b) {
        const bool aExact = !lowered.isEmpty() && a.tag == lowered;
        const bool bExact = !lowered.isEmpty() && b.tag == lowered;
        if (aExact != bExact)
            return aExact;
        if (a.count != b.count)
            return a.count > b.count;
        return a.tag < b.tag;
    });
    return rows;
}

QFuture<void> TagIndexService::performIndexBuild(const std::shared_ptr<IndexBuildJob> &job)
{
    setIsIndexing(true);
    setIndexStatus(IndexStatus::building());
    setIndexingProgress(0.0);
    job->elapsed().start();
    clearIndex();

    IndexBuildJob::Observer observer;
    observer.listed = [this, job](int total) {
        QMetaObject::invokeMethod(
            this, [this, job, total] { applyListing(job, total); }, Qt::QueuedConnection);
    };
    observer.batchRead = [this, job](QList<FileMetadata> notes, int indexed) {
        QMetaObject::invokeMethod(
            this, [this, job, notes = std::move(notes), indexed] { applyBatch(job, notes, indexed); },
            Qt::QueuedConnection);
    };
    // The outcome is queued behind the batches, even when the worker ends before this returns,
    // so it is always applied last.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    m_databaseWorker.start([this, job, observer, promise, database = m_database.get()] {
        const IndexBuildJob::Outcome outcome = job->run(database, observer);
        QMetaObject::invokeMethod(
            this,
            [this, job, outcome, promise] {
                finishBuild(job, outcome);
                promise->finish();
            },
            Qt::QueuedConnection);
        database->checkpoint();
    });
    return promise->future();
}

void TagIndexService::applyListing(const std::shared_ptr<IndexBuildJob> &job, int totalFileCount)
{
    if (job == m_currentBuild)
        setTotalFileCount(totalFileCount);
}

void TagIndexService::applyBatch(
    const std::shared_ptr<IndexBuildJob> &job, const QList<FileMetadata> &notes, int indexedFileCount)
{
    if (job != m_currentBuild)
        return;
    for (const FileMetadata &note : notes)
        m_maps.addToIndex(note);
    setIndexedFileCount(indexedFileCount);
    setIndexingProgress(double(m_indexedFileCount) / double(m_totalFileCount));
}

void TagIndexService::finishBuild(const std::shared_ptr<IndexBuildJob> &job, IndexBuildJob::Outcome outcome)
{
    if (job != m_currentBuild)
        return;
    switch (outcome) {
    case IndexBuildJob::Outcome::finished:
        startFileMonitoring(job->vaultPath());
        qCInfo(lcTagIndex, "Index built successfully: %d files in %ss", job->totalFileCount(),
            qUtf8Printable(QString::asprintf("%.2f", double(job->elapsed().elapsed()) / 1000.0)));
        setIsIndexing(false);
        setIndexStatus(IndexStatus::ready());
        setLastIndexUpdate(QDateTime::currentDateTime());
        break;
    case IndexBuildJob::Outcome::failed:
        qCCritical(lcTagIndex, "Failed to build index: %s", qUtf8Printable(job->failureDescription()));
        setIsIndexing(false);
        setIndexStatus(IndexStatus::error(job->failureDescription()));
        break;
    case IndexBuildJob::Outcome::cancelled:
        break;
    }
}

void TagIndexService::clearIndex()
{
    m_maps.clear();
    setIndexedFileCount(0);
    setTotalFileCount(0);
}

void TagIndexService::startFileMonitoring(const QString &path)
{
    m_monitoredPath = path;
}

void TagIndexService::setIsIndexing(bool value)
{
    if (m_isIndexing == value)
        return;
    m_isIndexing = value;
    Q_EMIT isIndexingChanged(value);
}

void TagIndexService::setIndexingProgress(double value)
{
    if (m_indexingProgress == value)
        return;
    m_indexingProgress = value;
    Q_EMIT indexingProgressChanged(value);
}

void TagIndexService::setIndexedFileCount(int value)
{
    if (m_indexedFileCount == value)
        return;
    m_indexedFileCount = value;
    Q_EMIT indexedFileCountChanged(value);
}

void TagIndexService::setTotalFileCount(int value)
{
    if (m_totalFileCount == value)
        return;
    m_totalFileCount = value;
    Q_EMIT totalFileCountChanged(value);
}

void TagIndexService::setLastIndexUpdate(const QDateTime &value)
{
    if (m_lastIndexUpdate == value)
        return;
    m_lastIndexUpdate = value;
    Q_EMIT lastIndexUpdateChanged(value);
}

void TagIndexService::setIndexStatus(const IndexStatus &value)
{
    if (m_indexStatus == value)
        return;
    m_indexStatus = value;
    Q_EMIT indexStatusChanged(value);
}
