#pragma once
// Runs one search's tasks on the statements pool in turns with the other searches' tasks: at most as
// many of its tasks as the pool has threads are queued or running at once, and the next is queued as
// one ends, behind what other searches queued meanwhile. A search begun later so runs between the
// tasks of a long one, while a lone search still keeps every thread busy.
#include <QList>
#include <QtGlobal>
#include <functional>
#include <limits>
#include <memory>

class QThreadPool;

class TaskTurns {
public:
    // Runs task(0) to task(count - 1) on the pool, at most mostAtOnce of them at a time, and returns
    // when all have ended. The calling thread only waits, so it must not be one of the pool's.
    static void run(QThreadPool &pool, qsizetype count, const std::function<void(qsizetype index)> &task,
        int mostAtOnce = std::numeric_limits<int>::max());

    // The tasks' results in the order of their indexes.
    template<typename Result, typename Task>
    static QList<Result> mapped(
        QThreadPool &pool, qsizetype count, const Task &task, int mostAtOnce = std::numeric_limits<int>::max())
    {
        // An array, not a std::vector: a vector of bool packs the results that tasks write at once.
        const std::unique_ptr<Result[]> results = std::make_unique<Result[]>(size_t(count));
        run(
            pool, count, [&](qsizetype index) { results[size_t(index)] = task(index); }, mostAtOnce);
        return QList<Result>(std::make_move_iterator(results.get()), std::make_move_iterator(results.get() + count));
    }
};
