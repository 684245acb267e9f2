#include "index/IndexWorkers.h"

IndexWorkers::IndexWorkers()
{
    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    m_writer.setMaxThreadCount(1);
    // The writer holds the store's connection; keeping its thread spares starting one for every write.
    m_writer.setExpiryTimeout(-1);
    m_scanner.setMaxThreadCount(1);
    for (QThreadPool *pool : {&m_searches, &m_readers, &m_statements})
        pool->setMaxThreadCount(threads);
}

bool IndexWorkers::waitForDone(QDeadlineTimer deadline)
{
    bool done = true;
    for (QThreadPool *pool : {&m_writer, &m_scanner, &m_searches, &m_readers, &m_statements})
        done = pool->waitForDone(int(deadline.remainingTime())) && done;
    return done;
}
