#pragma once
// The index's own threads, apart from the application's global pool: nothing the index waits for ever
// queues behind work that waits for the index. Waits only go down: the writer, the scanner and the search
// steps may wait for the readers and the search statements, whose tasks never wait for anything. The
// searches' statements take turns (TaskTurns), so that one long search never holds the others.
#include <QDeadlineTimer>
#include <QThreadPool>

class IndexWorkers {
public:
    // Sized like the global pool, so that one limit (MIRVALE_WORKER_THREADS) bounds every worker that
    // works; the searches themselves mostly wait.
    IndexWorkers();

    // One thread: every database write in order, the full build among them.
    QThreadPool &writer() { return m_writer; }
    // One thread: the change scans, one at a time.
    QThreadPool &scanner() { return m_scanner; }
    // The searches themselves, each waiting for its statements or its in-memory filter: enough threads
    // that a search begun later never waits for an older one to end.
    QThreadPool &searches() { return m_searches; }
    // Leaves: listing folders, reading and comparing notes.
    QThreadPool &readers() { return m_readers; }
    // Leaves: the statements of a full-text search, the in-memory filter.
    QThreadPool &statements() { return m_statements; }

    // Waits for every worker until the deadline, the waiting ones before the leaves they wait for;
    // false when some work still runs.
    bool waitForDone(QDeadlineTimer deadline = QDeadlineTimer::Forever);

private:
    QThreadPool m_writer;
    QThreadPool m_scanner;
    QThreadPool m_searches;
    QThreadPool m_readers;
    QThreadPool m_statements;
};
