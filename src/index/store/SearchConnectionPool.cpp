#include "index/store/SearchConnectionPool.h"

#include <sqlite3.h>

namespace {

// As long as the writer waits: a reader is kept waiting only while a checkpoint resets the WAL.
const int busyTimeoutMs = 5000;

// SQLite counts every allocation under one process-wide mutex unless told otherwise before its first
// use; searches that run on several connections at once would take turns on it. The index's own
// connections are SQLite's only users in the process, and this pool is made before any of them opens.
void stopAllocationStatistics()
{
    static const int once = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(once);
}

} // namespace

SearchConnectionPool::Lease::Lease(SearchConnectionPool &pool, std::unique_ptr<SqliteConnection> connection)
    : m_pool(&pool)
    , m_connection(std::move(connection))
{
}

SearchConnectionPool::Lease::~Lease()
{
    if (m_connection)
        m_pool->giveBack(std::move(m_connection));
}

SearchConnectionPool::SearchConnectionPool(const QString &databasePath)
    : m_databasePath(databasePath)
{
    stopAllocationStatistics();
}

SearchConnectionPool::Lease SearchConnectionPool::acquire()
{
    {
        const QMutexLocker locker(&m_mutex);
        if (!m_idle.empty()) {
            std::unique_ptr<SqliteConnection> connection = std::move(m_idle.back());
            m_idle.pop_back();
            return {*this, std::move(connection)};
        }
    }
    auto connection = std::make_unique<SqliteConnection>();
    if (!connection->open(m_databasePath, SqliteConnection::Access::readOnly))
        return {*this, nullptr};
    sqlite3_busy_timeout(connection->handle(), busyTimeoutMs);
    return {*this, std::move(connection)};
}

void SearchConnectionPool::giveBack(std::unique_ptr<SqliteConnection> connection)
{
    const QMutexLocker locker(&m_mutex);
    m_idle.push_back(std::move(connection));
}
