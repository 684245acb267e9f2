/*
 * Lists the vault's notes, reads them in parallel batches and hands each batch on twice: its rows
 * go to the rebuild, its metadata without the raw text to the observer. Reading runs ahead of
 * writing, but batches are consumed in list order. The rebuild is committed only after the last
 * batch, so a cancelled run drops it and its transaction rolls back.
 */
#include "index/IndexBuildJob.h"

#include "index/ContentRebuild.h"
#include "index/IndexDatabase.h"
#include "index/IndexError.h"
#include "index/MarkdownFileFinder.h"
#include "index/NoteMetadataExtractor.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <deque>
#include <optional>

namespace {

// Batches being read ahead while the rows of an earlier one are written; bounds the raw text in memory.
const int batchesReadAhead = 8;

using BatchFuture = QFuture<std::optional<FileMetadata>>;

} // namespace

IndexBuildJob::IndexBuildJob(const QString &vaultPath)
    : m_vaultPath(vaultPath)
{
}

IndexBuildJob::Outcome IndexBuildJob::run(IndexDatabase *database, const Observer &observer)
{
    if (m_cancelled)
        return Outcome::cancelled;
    QStringList files;
    try {
        files = MarkdownFileFinder::findMarkdownFiles(m_vaultPath);
    } catch (const IndexError &error) {
        m_failureDescription = error.description();
        return Outcome::failed;
    }
    m_totalFileCount = int(files.size());
    observer.listed(m_totalFileCount);

    // May be null; the run then goes on without writing rows, and the observer still gets the
    // notes.
    std::unique_ptr<ContentRebuild> rebuild = database->beginRebuild();
    std::deque<BatchFuture> reading;
    qsizetype nextToRead = 0;
    for (qsizetype start = 0; start < files.size(); start += batchSize) {
        // Tops the queue up to 8 batches: the first round starts 8, and later rounds start one for
        // the one just taken. Batches enter and leave in list order, so the front is always the
        // batch that begins at start.
        while (reading.size() < batchesReadAhead && nextToRead < files.size()) {
            reading.push_back(
                QtConcurrent::mapped(files.mid(nextToRead, batchSize), &NoteMetadataExtractor::extractMetadata));
            nextToRead += batchSize;
        }
        if (m_cancelled) {
            for (BatchFuture &future : reading)
                future.cancel();
            return Outcome::cancelled;
        }
        // Blocks until every note of the front batch has been read.
        const QList<std::optional<FileMetadata>> results = reading.front().results();
        reading.pop_front();

        QList<FileMetadata> notes;
        for (const std::optional<FileMetadata> &result : results) {
            // A file that gave no metadata adds no row and no note, but still counts in the
            // progress reported below.
            if (!result)
                continue;
            if (rebuild)
                rebuild->write(*result);
            notes.append(*result);
            notes.last().fullContent.clear(); // written; the raw text is not kept
        }
        observer.batchRead(std::move(notes), int(std::min<qsizetype>(start + batchSize, files.size())));
    }
    // Asked once more because a cancel during the last batch is not seen by the check inside the
    // loop, and the commit would make the new rows visible.
    if (m_cancelled)
        return Outcome::cancelled;
    if (rebuild)
        rebuild->commit();
    return Outcome::finished;
}
