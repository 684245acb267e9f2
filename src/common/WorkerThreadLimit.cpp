/*
 * Sets the global pool's thread maximum from an environment variable; zero, negative or
 * non-numeric values change nothing.
 */
#include "common/WorkerThreadLimit.h"

#include <QThreadPool>
#include <QtGlobal>

void WorkerThreadLimit::applyFromEnvironment()
{
    bool valid = false;
    const int threads = qEnvironmentVariableIntValue("MIRVALE_WORKER_THREADS", &valid);
    if (valid && threads > 0)
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
}
