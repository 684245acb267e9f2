#include "index/build/IndexBuildJob.h"

#include "index/IndexError.h"
#include "index/build/MarkdownFileFinder.h"
#include "index/store/ContentRebuild.h"
#include "index/store/ContentRow.h"
#include "index/store/IndexDatabase.h"
#include "index/text/FileNameCodec.h"
#include "index/text/NoteMetadataExtractor.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <deque>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Batches being read ahead while the rows of an earlier one are written. Deep enough that a slow note
// or a busy machine does not leave the writer waiting; a few megabytes of text at most.
const int batchesReadAhead = 128;

// Notes read again at once, their texts kept, when the rows could not be written.
const int rereadBatchSize = 500;

// A note as the maps take it, and its row as the database takes it.
struct ReadNote {
    FileMetadata metadata;
    ContentRow::Encoded row;
};

using BatchFuture = QFuture<std::optional<ReadNote>>;

// One batch of the listing: the notes kept from the store as they are, and the reading of the others.
struct PendingBatch {
    QList<FileMetadata> kept;
    QStringList toRead;
    BatchFuture reading;
};

// Runs on a reading worker: everything but the write itself is done here, the row's encoding included.
// What goes on to the maps keeps no text the row holds, so that the notes read ahead are all the texts
// the build holds, unless the texts are kept for the search over memory.
std::optional<ReadNote> readNote(const QString &path, bool encodesRow, bool keepsText)
{
    std::optional<FileMetadata> metadata = NoteMetadataExtractor::extractMetadata(path);
    if (!metadata)
        return std::nullopt;
    ReadNote note {std::move(*metadata), {}};
    if (encodesRow)
        note.row = ContentRow::encode(note.metadata);
    if (!keepsText)
        note.metadata.cleanedContent.clear();
    note.metadata.fullContent.clear();
    return note;
}

// The vault folder as it was listed, held open so that its inode cannot be given to a folder made
// anew at its path while the build runs.
class ListedFolder {
public:
    explicit ListedFolder(const QString &path)
        : m_path(FileNameCodec::encode(path))
        , m_fd(::open(m_path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~ListedFolder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ListedFolder(const ListedFolder &) = delete;
    ListedFolder &operator=(const ListedFolder &) = delete;

    // False once it was deleted, moved away or replaced.
    bool isStillThere() const
    {
        struct stat held;
        struct stat now;
        return m_fd >= 0 && ::fstat(m_fd, &held) == 0 && held.st_nlink > 0 && ::stat(m_path.constData(), &now) == 0
            && now.st_ino == held.st_ino && now.st_dev == held.st_dev;
    }

private:
    QByteArray m_path;
    int m_fd;
};

} // namespace

IndexBuildJob::IndexBuildJob(const QString &vaultPath, Rows rows)
    : m_vaultPath(vaultPath)
    , m_rows(rows)
{
}

IndexBuildJob::Outcome IndexBuildJob::run(IndexDatabase *database, QThreadPool &readers, const Observer &observer)
{
    if (m_cancelled)
        return Outcome::cancelled;
    const ListedFolder listedRoot(m_vaultPath);
    QList<ListedNote> listed;
    try {
        listed = MarkdownFileFinder::listMarkdownFiles(m_vaultPath, readers);
    } catch (const IndexError &error) {
        m_failureDescription = error.description();
        return Outcome::failed;
    }
    QStringList files;
    files.reserve(listed.size());
    for (const ListedNote &note : std::as_const(listed))
        files.append(note.path);
    m_totalFileCount = int(files.size());
    observer.listed(m_totalFileCount);

    // Kept rows hold no text for the maps, which need every text while the store is behind them.
    const bool keepsRows = m_rows == Rows::keepUnchanged && !m_keepsTexts;
    QHash<QString, StoredNote> stored = keepsRows ? database->storedNotes() : QHash<QString, StoredNote>();
    // Per listed note, its stored note when the file is the one its row was read from.
    QList<const FileMetadata *> kept(listed.size(), nullptr);
    QList<qint64> staleRowIds;
    if (keepsRows) {
        QSet<qint64> keptRowIds;
        for (qsizetype i = 0; i < listed.size(); ++i) {
            const auto found = stored.constFind(listed.at(i).path);
            if (found == stored.cend() || !found->hasSignature || !listed.at(i).signature
                || !listed.at(i).signature->matches(found->metadata.statSignature))
                continue;
            kept[i] = &found->metadata;
            keptRowIds.insert(found->rowId);
        }
        for (const StoredNote &note : std::as_const(stored)) {
            if (!keptRowIds.contains(note.rowId))
                staleRowIds.append(note.rowId);
        }
    }
    std::unique_ptr<ContentRebuild> rebuild
        = keepsRows ? database->beginUpdate(staleRowIds, stored.size()) : database->beginRebuild();
    // Without a database the texts stay for the search over memory.
    if (!rebuild)
        m_keepsTexts = true;
    std::deque<PendingBatch> reading;
    qsizetype nextToRead = 0;
    for (qsizetype start = 0; start < files.size(); start += batchSize) {
        while (reading.size() < batchesReadAhead && nextToRead < files.size()) {
            PendingBatch batch;
            for (qsizetype i = nextToRead; i < std::min(nextToRead + batchSize, files.size()); ++i) {
                if (kept.at(i))
                    batch.kept.append(*kept.at(i));
                else
                    batch.toRead.append(files.at(i));
            }
            if (!batch.toRead.isEmpty())
                batch.reading = QtConcurrent::mapped(&readers, batch.toRead,
                    [encodesRow = rebuild && rebuild->isWriting(), keepsText = m_keepsTexts](
                        const QString &path) { return readNote(path, encodesRow, keepsText); });
            reading.push_back(std::move(batch));
            nextToRead += batchSize;
        }
        if (m_cancelled) {
            for (PendingBatch &batch : reading)
                batch.reading.cancel();
            return Outcome::cancelled;
        }
        PendingBatch batch = std::move(reading.front());
        reading.pop_front();
        const QList<std::optional<ReadNote>> results
            = batch.toRead.isEmpty() ? QList<std::optional<ReadNote>>() : batch.reading.results();

        if (rebuild) {
            for (const std::optional<ReadNote> &result : results) {
                if (result)
                    rebuild->write(result->row);
            }
        }
        if (rebuild && !rebuild->isWriting() && !m_keepsTexts
            && !startKeepingTexts(files.first(start), readers, observer, int(start))) {
            for (PendingBatch &pending : reading)
                pending.reading.cancel();
            return Outcome::cancelled;
        }
        QList<FileMetadata> notes;
        for (const std::optional<ReadNote> &result : results) {
            if (!result)
                continue;
            notes.append(result->metadata);
            // Read ahead before the writing failed: the text is in the row.
            if (m_keepsTexts && notes.last().cleanedContent.isEmpty())
                notes.last().cleanedContent = QString::fromUtf8(result->row.cleanedContent);
        }
        for (const FileMetadata &note : std::as_const(batch.kept)) {
            if (!m_keepsTexts) {
                notes.append(note);
                continue;
            }
            // Kept before the writing failed: its text is read now.
            if (std::optional<ReadNote> read = readNote(note.url, false, true))
                notes.append(std::move(read->metadata));
        }
        observer.batchRead(std::move(notes), int(std::min<qsizetype>(start + batchSize, files.size())));
    }
    if (m_cancelled)
        return Outcome::cancelled;
    // Rows of notes read from a folder that is gone would describe a vault that is not there.
    if (!listedRoot.isStillThere()) {
        m_failureDescription = IndexError(IndexError::Code::enumerationFailed).description();
        return Outcome::failed;
    }
    if (rebuild && !rebuild->commit()) {
        m_failureDescription = IndexError(IndexError::Code::writeFailed, rebuild->failure()).description();
        if (!m_keepsTexts && !startKeepingTexts(files, readers, observer, m_totalFileCount))
            return Outcome::cancelled;
        return Outcome::writeFailed;
    }
    return Outcome::finished;
}

bool IndexBuildJob::startKeepingTexts(
    const QStringList &handedOn, QThreadPool &readers, const Observer &observer, int indexed)
{
    m_keepsTexts = true;
    if (observer.textsKept)
        observer.textsKept();
    for (qsizetype start = 0; start < handedOn.size(); start += rereadBatchSize) {
        if (m_cancelled)
            return false;
        const QList<std::optional<ReadNote>> read = QtConcurrent::blockingMapped(&readers,
            handedOn.mid(start, rereadBatchSize), [](const QString &path) { return readNote(path, false, true); });
        QList<FileMetadata> notes;
        for (const std::optional<ReadNote> &note : read) {
            if (note)
                notes.append(note->metadata);
        }
        observer.batchRead(std::move(notes), indexed);
    }
    return true;
}
