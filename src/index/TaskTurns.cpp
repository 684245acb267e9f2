#include "index/TaskTurns.h"

#include <QThreadPool>
#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace {

// What the tasks of one run share; lives on the waiting caller's stack until the last task has ended.
struct Turns {
    QThreadPool &pool;
    const std::function<void(qsizetype)> &task;
    qsizetype count = 0;
    std::mutex mutex;
    std::condition_variable allEnded;
    qsizetype next = 0;
    qsizetype ended = 0;

    void queue(qsizetype index)
    {
        pool.start([this, index] {
            task(index);
            std::unique_lock lock(mutex);
            ++ended;
            if (next < count) {
                const qsizetype following = next++;
                lock.unlock();
                queue(following);
            } else if (ended == count) {
                // Under the lock: the caller cannot return, and end this, before the call is made.
                allEnded.notify_one();
            }
        });
    }
};

} // namespace

void TaskTurns::run(
    QThreadPool &pool, qsizetype count, const std::function<void(qsizetype index)> &task, int mostAtOnce)
{
    if (count <= 0)
        return;
    Turns turns {pool, task, count, {}, {}, 0, 0};
    const qsizetype first = std::min<qsizetype>(count, std::max(1, std::min(pool.maxThreadCount(), mostAtOnce)));
    {
        std::lock_guard lock(turns.mutex);
        turns.next = first;
    }
    for (qsizetype index = 0; index < first; ++index)
        turns.queue(index);
    std::unique_lock lock(turns.mutex);
    turns.allEnded.wait(lock, [&turns] { return turns.ended == turns.count; });
}
