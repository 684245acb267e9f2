#pragma once
// One full build of a vault folder, run on the index's writer: lists the notes, reads them in
// parallel in batches of ten, writes their rows in one transaction and hands each batch on. Unless it
// is to rewrite every row, a note whose file has the stat(2) signature its stored row was written with
// is not read again: its row stays and the note is handed on as the row describes it.
// A cancelled job stops at its next batch, rolls its rows back and hands on nothing more. A job whose
// vault folder vanished or was replaced while it read fails, as does one whose rows could not be written.
// The notes handed on keep no cleaned text while their rows are written; once the writing fails, every
// note is handed on with its text (those handed on before read again), for the search over memory.
#include "index/FileMetadata.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>

class IndexDatabase;
class QThreadPool;

class IndexBuildJob {
public:
    static constexpr int batchSize = 10;

    enum class Outcome { finished, failed, writeFailed, cancelled };
    enum class Rows { keepUnchanged, rewriteAll };

    // Called on the worker thread, in this order: listed once, then batchRead after each batch. Once
    // the rows cannot be written, textsKept (when set) comes before the first batch that keeps texts,
    // and the notes handed on without one come again, with it.
    struct Observer {
        std::function<void(int totalFileCount)> listed;
        std::function<void(QList<FileMetadata> notes, int indexedFileCount)> batchRead;
        std::function<void()> textsKept;
    };

    explicit IndexBuildJob(const QString &vaultPath, Rows rows = Rows::keepUnchanged);

    const QString &vaultPath() const { return m_vaultPath; }
    void cancel() { m_cancelled = true; }
    // Every note is handed on with its cleaned text: the store is behind the maps already.
    void keepTexts() { m_keepsTexts = true; }
    bool isCancelled() const { return m_cancelled; }

    QElapsedTimer &elapsed() { return m_elapsed; }
    int totalFileCount() const { return m_totalFileCount; }
    QString failureDescription() const { return m_failureDescription; }

    // Lists and reads the notes on readers, which must not be the pool that runs the job.
    Outcome run(IndexDatabase *database, QThreadPool &readers, const Observer &observer);

private:
    // From the first failed write on: the notes handed on so far are read again and handed on with
    // their texts; false when the job was cancelled meanwhile.
    bool startKeepingTexts(const QStringList &handedOn, QThreadPool &readers, const Observer &observer, int indexed);

    QString m_vaultPath;
    Rows m_rows;
    bool m_keepsTexts = false;
    std::atomic_bool m_cancelled = false;
    QElapsedTimer m_elapsed;
    int m_totalFileCount = 0;
    QString m_failureDescription;
};
