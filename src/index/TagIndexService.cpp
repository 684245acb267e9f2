#include "index/TagIndexService.h"

#include "common/LoggingCategories.h"
#include "common/SharedInstance.h"
#include "index/IndexError.h"
#include "index/build/IndexBuildJob.h"
#include "index/search/FullTextSearch.h"
#include "index/search/InMemoryContentSearch.h"
#include "index/search/NameSearch.h"
#include "index/search/SearchQuery.h"
#include "index/store/CleanedTextReader.h"
#include "index/text/NoteMetadataExtractor.h"

#include <QCoreApplication>
#include <QDir>
#include <QPromise>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace {

// How long quitting waits for the workers once their work is cancelled: cancelled work ends within
// moments, so only a read the disk does not answer is left behind.
const std::chrono::milliseconds shutdownWait {1000};

double secondsSince(const QElapsedTimer &startTime)
{
    return double(startTime.nsecsElapsed()) / 1e9;
}

// Code-point order of the canonically composed tags, not a locale's collation.
QList<uint> orderKey(const QString &tag)
{
    return tag.normalized(QString::NormalizationForm_C).toUcs4();
}

} // namespace

TagIndexService::TagIndexService(const QString &databasePath, QObject *parent)
    : QObject(parent)
    , m_database(std::make_unique<IndexDatabase>(databasePath))
    , m_searchConnections(databasePath)
    , m_scanner({[this] { return m_isIndexing; }, [this] { return m_monitoredPath; },
                    [this] { return m_maps.fileMetadata(); },
                    [this](const ChangeScan::Result &result) { return applyScan(result); }},
          m_workers.scanner(), m_workers.readers())
{
    m_databaseOpened = QtConcurrent::run(&m_workers.writer(), [this, database = m_database.get()] {
        database->initialize();
        // The cleaned texts are kept in memory only until the store that holds them has opened. Told
        // before any batch of a build, which runs on this worker after the opening. A store that cannot
        // be written may not hold them, or not for long: the texts stay.
        if (database->isOpen() && !database->isReadOnly())
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_textsInStore = true;
                    setStoreCurrent(m_storeCurrent);
                },
                Qt::QueuedConnection);
        return database->isOpen();
    });
    // While the watcher can be trusted a scan lists only the folders it marked, so an idle vault costs
    // no walk; the scanner lists the whole tree itself where the marks cannot be trusted.
    connect(&m_monitor, &VaultMonitor::folderScanDue, this,
        [this](const QString &folder) { m_scanner.requestScan(folder, ChangeScanner::Walk::changedFolders); });
    connect(&m_monitor, &VaultMonitor::periodicScanDue, this, [this](bool wholeTree) {
        m_scanner.requestScan(
            m_monitoredPath, wholeTree ? ChangeScanner::Walk::wholeTree : ChangeScanner::Walk::changedFolders);
    });
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &TagIndexService::shutdown);
}

TagIndexService::~TagIndexService()
{
    shutdown();
    m_workers.waitForDone();
}

void TagIndexService::shutdown()
{
    m_stopping = true;
    stopFileMonitoring();
    if (m_currentBuild)
        m_currentBuild->cancel();
    if (!m_workers.waitForDone(QDeadlineTimer(shutdownWait)))
        qCWarning(lcTagIndex, "Stopped waiting for the index's workers, which are still busy");
}

TagIndexService &TagIndexService::shared()
{
    return SharedInstance<TagIndexService>::current();
}

QString TagIndexService::defaultDatabasePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("TagIndex.db"));
}

QFuture<void> TagIndexService::buildIndex(const QString &vaultPath, IndexBuildJob::Rows rows)
{
    // The duplicate test comes first: cancelling before it would stop the build it duplicates.
    if (m_isIndexing && m_currentBuild && m_currentBuild->vaultPath() == vaultPath) {
        qCInfo(lcTagIndex, "Already indexing vault at %s, skipping duplicate request", qUtf8Printable(vaultPath));
        return QtFuture::makeReadyFuture();
    }
    if (m_currentBuild)
        m_currentBuild->cancel();
    // The previous vault's watcher must not refill the maps while another vault is built, nor
    // after that build fails: the index never holds one vault while it was asked for another.
    if (!m_monitoredPath.isEmpty() && m_monitoredPath != vaultPath)
        stopFileMonitoring();
    m_currentBuild = std::make_shared<IndexBuildJob>(vaultPath, rows);
    if (!m_storeCurrent)
        m_currentBuild->keepTexts();
    return performIndexBuild(m_currentBuild);
}

void TagIndexService::forgetVault(const QString &reason)
{
    if (m_currentBuild)
        m_currentBuild->cancel();
    m_currentBuild.reset();
    stopFileMonitoring();
    m_scanner.discardRunningScan();
    m_vaultMissing = false;
    clearIndex();
    qCInfo(lcTagIndex, "Index cleared: %s", qUtf8Printable(reason));
    setIsIndexing(false);
    setIndexStatus(IndexStatus::error(reason));
}

QString TagIndexService::indexedVaultPath() const
{
    return m_currentBuild ? m_currentBuild->vaultPath() : QString();
}

void TagIndexService::setMonitoringIntervals(
    std::chrono::milliseconds eventDelay, std::chrono::milliseconds scanInterval)
{
    m_monitor.setIntervals(eventDelay, scanInterval);
    m_scanner.setChangeDelay(eventDelay);
}

void TagIndexService::setFolderWatchLimit(int maxWatches)
{
    m_scanner.setFolderWatchLimit(maxWatches);
}

QFuture<void> TagIndexService::scanForChanges(const QString &path, bool checkContent)
{
    return m_scanner.requestScan(path, ChangeScanner::Walk::wholeTree, checkContent);
}

QFuture<void> TagIndexService::refreshIndex()
{
    if (m_monitoredPath.isEmpty())
        return QtFuture::makeReadyFuture();
    qCInfo(lcTagIndex, "Manual index refresh requested");
    return m_scanner.requestScan(m_monitoredPath, ChangeScanner::Walk::changedFolders);
}

QFuture<void> TagIndexService::updateFile(const QString &path)
{
    return QtConcurrent::run(&m_workers.readers(), &NoteMetadataExtractor::extractMetadata, path)
        .then(this, [this](const std::optional<FileMetadata> &metadata) {
            if (!metadata)
                return;
            applyUpdate(*metadata);
            m_workers.writer().start(
                [this, database = m_database.get(), metadata, textsHeld = m_maps.keepsCleanedContent()] {
                    if (!database->saveContent(*metadata))
                        reportUnwrittenNotes({*metadata}, textsHeld);
                });
        });
}

void TagIndexService::removeFile(const QString &path)
{
    applyRemoval(path);
    m_workers.writer().start([this, database = m_database.get(), path, textsHeld = m_maps.keepsCleanedContent()] {
        if (!database->removeFile(path))
            reportUnwrittenNotes({}, textsHeld);
    });
}

QFuture<IndexSearchOutcome> TagIndexService::searchNotes(const QString &query, const QString &)
{
    QElapsedTimer startTime;
    startTime.start();
    const QString key = SearchQuery::normalized(query);
    const auto cached = m_maps.searchCache().constFind(key);
    if (cached != m_maps.searchCache().cend() && !cached->isExpired())
        return QtFuture::makeReadyFuture(withoutNotesIn(
            IndexSearchOutcome {cached->results, {secondsSince(startTime), 0, true, int(cached->results.size())}},
            missingVaultFolder()));

    const ParsedSearchQuery parsed = SearchQuery::parse(query);
    if (parsed.hashtags.isEmpty() && parsed.filenameTerms.isEmpty())
        return QtFuture::makeReadyFuture(IndexSearchOutcome {{}, {secondsSince(startTime), 0, false, 0}});
    // On a worker: the names are read from a copy of the maps, made there once per change of the maps.
    const quint64 version = m_maps.version();
    return QtConcurrent::run(&m_workers.searches(),
        [names = &m_nameLists, version, notes = m_maps.fileMetadata(), statements = &m_workers.statements(),
            parsed]() mutable {
            const std::shared_ptr<const NameList> list = names->listFor(version, notes);
            notes = {}; // the maps change next without copying themselves
            return NameSearch::search(*list, parsed, *statements);
        })
        .then(this, [this, key, version, startTime](const NameSearch::Hits &hits) {
            if (hits.filesScanned == 0)
                return IndexSearchOutcome {{}, {secondsSince(startTime), 0, false, 0}};
            // A change of the maps meanwhile emptied the cache: these results are of the state before.
            if (version == m_maps.version())
                m_maps.cacheSearch({hits.results, QDateTime::currentDateTime(), key});
            const SearchMetrics metrics {secondsSince(startTime), hits.filesScanned, false, int(hits.results.size())};
            metrics.log(lcTagIndex());
            return withoutNotesIn(IndexSearchOutcome {hits.results, metrics}, missingVaultFolder());
        });
}

QFuture<IndexSearchOutcome> TagIndexService::searchContent(const QString &query, const QString &vaultPath)
{
    QElapsedTimer startTime;
    startTime.start();
    if (query.isEmpty() || query.startsWith(u'#'))
        return searchNotes(query, vaultPath);
    if (!m_storeCurrent)
        return performInMemoryContentSearch(query, startTime);

    const QString ftsQuery = SearchQuery::prepareFTSQuery(query);
    // The search waits on a thread of its own for the database's opening (each search by itself: a
    // future takes one continuation only) and for its statements, which run on the leaves.
    return QtConcurrent::run(&m_workers.searches(),
        [opened = m_databaseOpened, connections = &m_searchConnections, statements = &m_workers.statements(),
            stopping = &m_stopping, ftsQuery, startTime]() mutable -> std::optional<IndexSearchOutcome> {
            opened.waitForFinished();
            if (opened.isCanceled() || !opened.result() || *stopping)
                return std::nullopt;
            FullTextSearch::Rows rows = FullTextSearch::search(*connections, *statements, ftsQuery);
            if (rows.outcome != FullTextSearch::Outcome::rows || rows.results.isEmpty())
                return std::nullopt;
            const int count = int(rows.results.size());
            const SearchMetrics metrics {secondsSince(startTime), count, false, count};
            metrics.log(lcTagIndex());
            return IndexSearchOutcome {std::move(rows.results), metrics};
        })
        .then(this,
            [this, query, startTime](const std::optional<IndexSearchOutcome> &found) {
                if (!found)
                    return performInMemoryContentSearch(query, startTime);
                // Written in turn with the other writes; the answer does not wait behind a build for it.
                m_workers.writer().start(
                    [database = m_database.get(), query, count = found->metrics.resultCount,
                        seconds = found->metrics.executionTime] { database->logSearchHistory(query, count, seconds); });
                return QtFuture::makeReadyFuture(withoutNotesIn(*found, missingVaultFolder()));
            })
        .unwrap();
}

QFuture<IndexSearchOutcome> TagIndexService::performInMemoryContentSearch(
    const QString &query, const QElapsedTimer &startTime)
{
    // Copies of the maps are cheap (shared until the index next changes) and let a worker read them.
    // Without texts in memory the store holds them, and is current.
    return QtConcurrent::run(&m_workers.searches(),
        [notes = m_maps.fileMetadata(), texts = m_maps.cleanedContents(), inMemory = m_maps.keepsCleanedContent(),
            connections = &m_searchConnections, statements = &m_workers.statements(), stopping = &m_stopping, query,
            startTime, missingFolder = missingVaultFolder()] {
            if (*stopping)
                return IndexSearchOutcome {{}, {secondsSince(startTime), 0, false, 0}};
            QList<IndexSearchResult> results = inMemory
                ? InMemoryContentSearch::search(notes, texts, query, *statements)
                : InMemoryContentSearch::searchStored(notes, *connections, query, *statements, stopping);
            const SearchMetrics metrics {secondsSince(startTime), int(notes.size()), false, int(results.size())};
            return withoutNotesIn(IndexSearchOutcome {std::move(results), metrics}, missingFolder);
        });
}

QString TagIndexService::missingVaultFolder() const
{
    return m_vaultMissing ? QDir::cleanPath(m_monitoredPath) : QString();
}

// The notes stay indexed for a vault that may come back, but none of them is on disk meanwhile.
IndexSearchOutcome TagIndexService::withoutNotesIn(IndexSearchOutcome outcome, const QString &folder)
{
    if (folder.isEmpty())
        return outcome;
    const QString inside = folder.endsWith(u'/') ? folder : folder + u'/';
    outcome.results.removeIf([&inside](const IndexSearchResult &result) { return result.path.startsWith(inside); });
    outcome.metrics.resultCount = int(outcome.results.size());
    return outcome;
}

QList<TagIndexService::TagCount> TagIndexService::getAllTagsWithCounts() const
{
    return searchTags(QString());
}

QList<TagIndexService::TagCount> TagIndexService::searchTags(const QString &query) const
{
    const QString lowered = query.toLower();
    struct Row {
        TagCount tag;
        QList<uint> key;
    };
    QList<Row> rows;
    for (auto it = m_maps.tagToFiles().cbegin(); it != m_maps.tagToFiles().cend(); ++it) {
        // An empty tag is no suggestion.
        if (!it.key().isEmpty() && it.key().startsWith(lowered))
            rows.append({{it.key(), int(it.value().size())}, orderKey(it.key())});
    }
    std::sort(rows.begin(), rows.end(), [&lowered](const Row &a, const Row &b) {
        const bool aExact = !lowered.isEmpty() && a.tag.tag == lowered;
        const bool bExact = !lowered.isEmpty() && b.tag.tag == lowered;
        if (aExact != bExact)
            return aExact;
        if (a.tag.count != b.tag.count)
            return a.tag.count > b.tag.count;
        return a.key < b.key;
    });
    QList<TagCount> tags;
    tags.reserve(rows.size());
    for (const Row &row : std::as_const(rows))
        tags.append(row.tag);
    return tags;
}

QFuture<void> TagIndexService::performIndexBuild(const std::shared_ptr<IndexBuildJob> &job)
{
    setIsIndexing(true);
    setIndexStatus(IndexStatus::building());
    setIndexingProgress(0.0);
    job->elapsed().start();
    // The build's outcome replaces whatever an earlier scan reported.
    m_vaultMissing = false;
    clearIndex();
    m_scanner.discardRunningScan();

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
    observer.textsKept = [this, job] {
        QMetaObject::invokeMethod(
            this,
            [this, job] {
                if (job == m_currentBuild)
                    setStoreCurrent(false);
            },
            Qt::QueuedConnection);
    };
    // The outcome is queued behind the batches, even when the worker ends before this returns,
    // so it is always applied last.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    m_workers.writer().start([this, job, observer, promise, database = m_database.get(),
                                 readers = &m_workers.readers()] {
        const IndexBuildJob::Outcome outcome = job->run(database, *readers, observer);
        QMetaObject::invokeMethod(
            this,
            [this, job, outcome, promise] {
                finishBuild(job, outcome);
                // The build ends once it is known whether a store that cannot be written is searched.
                if (job == m_currentBuild && outcome == IndexBuildJob::Outcome::finished && m_database->isReadOnly())
                    compareReadOnlyStore(job).then(this, [promise] { promise->finish(); });
                else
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
    // A note comes twice when the build read it again for its text.
    for (const FileMetadata &note : notes) {
        m_maps.removeFromTags(note.url);
        m_maps.addToIndex(note);
    }
    setIndexedFileCount(indexedFileCount);
    setIndexingProgress(double(m_indexedFileCount) / double(m_totalFileCount));
}

void TagIndexService::finishBuild(const std::shared_ptr<IndexBuildJob> &job, IndexBuildJob::Outcome outcome)
{
    if (job != m_currentBuild)
        return;
    if (outcome == IndexBuildJob::Outcome::cancelled)
        return;
    // Watched whatever the outcome, so that a vault that comes back, or that a later scan can write
    // again, is found by the periodic scan.
    startFileMonitoring(job->vaultPath());
    // Only a committed build leaves the store describing the vault the maps hold; one that cannot be
    // written does so only while no note changed since it was last written.
    setStoreCurrent(outcome == IndexBuildJob::Outcome::finished && !m_database->isReadOnly());
    if (outcome == IndexBuildJob::Outcome::finished) {
        qCInfo(lcTagIndex, "Index built successfully: %d files in %ss", job->totalFileCount(),
            qUtf8Printable(QString::asprintf("%.2f", double(job->elapsed().elapsed()) / 1000.0)));
        setIsIndexing(false);
        setIndexStatus(readyStatus());
        setLastIndexUpdate(QDateTime::currentDateTime());
        prepareNameList();
        // The first scan lists the whole tree and watches every folder; until then no change is seen,
        // and the first search would wait for that listing.
        m_scanner.requestScan(m_monitoredPath, ChangeScanner::Walk::wholeTree);
        return;
    }
    m_vaultMissing = outcome == IndexBuildJob::Outcome::failed;
    qCCritical(lcTagIndex, "Failed to build index: %s", qUtf8Printable(job->failureDescription()));
    setIsIndexing(false);
    setIndexStatus(IndexStatus::error(job->failureDescription()));
}

// The database is opened before any build or scan can end, so its outcome is known here.
IndexStatus TagIndexService::readyStatus() const
{
    if (m_databaseOpened.isFinished() && !m_databaseOpened.result())
        return IndexStatus::readyInMemory(m_database->openFailure());
    if (m_databaseOpened.isFinished() && m_database->isReadOnly())
        return IndexStatus::readyReadOnly(m_database->readOnlyReason());
    return IndexStatus::ready();
}

// On the writer, behind every write of earlier scans and before those of later ones, so that a scan
// after it that cannot write its changes has the last word.
QFuture<void> TagIndexService::compareReadOnlyStore(const std::shared_ptr<IndexBuildJob> &job)
{
    return QtConcurrent::run(&m_workers.writer(), [database = m_database.get(), notes = m_maps.fileMetadata()] {
        return database->holdsExactly(notes);
    }).then(this, [this, job](bool holds) {
        if (holds && job == m_currentBuild)
            setStoreCurrent(true);
    });
}

void TagIndexService::clearIndex()
{
    m_maps.clear();
    setIndexedFileCount(0);
    setTotalFileCount(0);
}

void TagIndexService::startFileMonitoring(const QString &path)
{
    stopFileMonitoring();
    m_monitor.start(path);
    m_monitoredPath = path;
    m_scanner.startWatching(path);
}

void TagIndexService::stopFileMonitoring()
{
    m_monitor.stop();
    m_monitoredPath.clear();
    m_scanner.stopWatching();
}

QFuture<void> TagIndexService::applyScan(const ChangeScan::Result &result)
{
    if (result.listingFailed) {
        reportScanFailure();
        return QtFuture::makeReadyFuture();
    }
    // The vault is back: its error goes, while one of writing the store stays until a build succeeds.
    if (std::exchange(m_vaultMissing, false) && m_indexStatus.kind() == IndexStatus::Kind::error)
        setIndexStatus(readyStatus());

    QList<FileMetadata> saved;
    QStringList removed;
    for (const ChangeScan::Change &change : result.changes) {
        if (change.removed) {
            applyRemoval(change.path);
            removed.append(change.path);
        } else if (change.metadata) {
            applyUpdate(*change.metadata);
            saved.append(*change.metadata);
        }
    }
    for (auto it = result.confirmed.cbegin(); it != result.confirmed.cend(); ++it)
        m_maps.confirmSignature(it.key(), it.value());
    if (!result.changes.isEmpty()) {
        qCInfo(lcTagIndex, "Index updated: %lld file(s) changed", static_cast<long long>(result.changes.size()));
        setLastIndexUpdate(QDateTime::currentDateTime());
        prepareNameList();
    }
    // Through the writer even with nothing to write, so scans finish in the order they ran.
    return QtConcurrent::run(&m_workers.writer(),
        [this, database = m_database.get(), saved, removed, textsHeld = m_maps.keepsCleanedContent()] {
            if ((saved.isEmpty() && removed.isEmpty()) || database->saveChanges(saved, removed))
                return;
            reportUnwrittenNotes(saved, textsHeld);
        });
}

void TagIndexService::prepareNameList()
{
    m_workers.searches().start(
        [names = &m_nameLists, version = m_maps.version(), notes = m_maps.fileMetadata()]() mutable {
            names->listFor(version, notes);
            notes = {};
        });
}

void TagIndexService::setStoreCurrent(bool current)
{
    m_storeCurrent = current;
    m_maps.setKeepsCleanedContent(!current || !m_textsInStore);
}

// The store keeps the rows it had: those of the unwritten notes are old or missing, the others' hold
// the text the maps stand for, which is read here unless the maps hold the texts already. Queued
// before the write's future finishes, so a search begun after it finds every text in memory.
void TagIndexService::reportUnwrittenNotes(const QList<FileMetadata> &unwritten, bool textsHeld)
{
    const QHash<QString, QString> stored
        = textsHeld ? QHash<QString, QString>() : CleanedTextReader::allTexts(m_searchConnections);
    QMetaObject::invokeMethod(
        this,
        [this, unwritten, stored] {
            setStoreCurrent(false);
            for (const FileMetadata &note : unwritten)
                m_maps.keepCleanedContent(note.url, note.contentHash, note.cleanedContent);
            m_maps.keepStoredContents(stored);
            m_maps.clearSearchCache();
        },
        Qt::QueuedConnection);
}

void TagIndexService::applyUpdate(const FileMetadata &metadata)
{
    // Back to the status it had: only a finished build makes the index ready, so an update after a
    // failed build leaves its error in place.
    const IndexStatus settled = m_indexStatus;
    setIndexStatus(IndexStatus::updating());
    m_maps.removeFromTags(metadata.url);
    m_maps.addToIndex(metadata);
    m_maps.clearSearchCache();
    setIndexStatus(settled);
    setLastIndexUpdate(QDateTime::currentDateTime());
}

void TagIndexService::applyRemoval(const QString &path)
{
    m_maps.removeFile(path);
    m_maps.clearSearchCache();
    setLastIndexUpdate(QDateTime::currentDateTime());
}

void TagIndexService::reportScanFailure()
{
    // The notes stay indexed: a vault that is gone for a moment (unmounted, being renamed) must not
    // look like a vault whose notes were all deleted.
    if (m_vaultMissing)
        return;
    m_vaultMissing = true;
    const QString description = IndexError(IndexError::Code::enumerationFailed).description();
    qCCritical(
        lcTagIndex, "Failed to scan vault at %s: %s", qUtf8Printable(m_monitoredPath), qUtf8Printable(description));
    setIndexStatus(IndexStatus::error(description));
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
