#include "index/IndexWorkers.h"

#include <algorithm>

namespace {

// Searches that run at once, however few threads do the work: typing starts one for each pause.
const int mostSearchesAtOnce = 16;

} // namespace

IndexWorkers::IndexWorkers()
{
    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    m_writer.setMaxThreadCount(1);
    // The writer holds the store's connection; keeping its thread spares starting one for every write.
    m_writer.setExpiryTimeout(-1);
    m_scanner.setMaxThreadCount(1);
    m_searches.setMaxThreadCount(std::max(threads, mostSearchesAtOnce));
    for (QThreadPool *pool : {&m_readers, &m_statements})
        pool->setMaxThreadCount(threads);
}

bool IndexWorkers::waitForDone(QDeadlineTimer deadline)
{
    bool done = true;
    for (QThreadPool *pool : {&m_writer, &m_scanner, &m_searches, &m_readers, &m_statements})
        done = pool->waitForDone(int(deadline.remainingTime())) && done;
    return done;
}
