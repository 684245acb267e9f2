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

IndexBuildJob::IndexBuildJob(const QString &vaultPath)
    : m_vaultPath(vaultPath)
{
}

IndexBuildJob::Outcome IndexBuildJob::run(IndexDatabase *database, QThreadPool &readers, const Observer &observer)
{
    if (m_cancelled)
        return Outcome::cancelled;
    const ListedFolder listedRoot(m_vaultPath);
    QStringList files;
    try {
        files = MarkdownFileFinder::findMarkdownFiles(m_vaultPath, readers);
    } catch (const IndexError &error) {
        m_failureDescription = error.description();
        return Outcome::failed;
    }
    m_totalFileCount = int(files.size());
    observer.listed(m_totalFileCount);

    std::unique_ptr<ContentRebuild> rebuild = database->beginRebuild();
    // Without a database the texts stay for the search over memory.
    if (!rebuild)
        m_keepsTexts = true;
    std::deque<BatchFuture> reading;
    qsizetype nextToRead = 0;
    for (qsizetype start = 0; start < files.size(); start += batchSize) {
        while (reading.size() < batchesReadAhead && nextToRead < files.size()) {
            reading.push_back(QtConcurrent::mapped(&readers, files.mid(nextToRead, batchSize),
                [encodesRow = rebuild && rebuild->isWriting(), keepsText = m_keepsTexts](
                    const QString &path) { return readNote(path, encodesRow, keepsText); }));
            nextToRead += batchSize;
        }
        if (m_cancelled) {
            for (BatchFuture &future : reading)
                future.cancel();
            return Outcome::cancelled;
        }
        const QList<std::optional<ReadNote>> results = reading.front().results();
        reading.pop_front();

        if (rebuild) {
            for (const std::optional<ReadNote> &result : results) {
                if (result)
                    rebuild->write(result->row);
            }
        }
        if (rebuild && !rebuild->isWriting() && !m_keepsTexts
            && !startKeepingTexts(files.first(start), readers, observer, int(start))) {
            for (BatchFuture &future : reading)
                future.cancel();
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
