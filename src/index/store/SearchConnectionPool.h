#pragma once
// Read-only connections to the index store for its searches: with WAL they read beside the writer, a
// build and a checkpoint, and beside each other. Each lease holds one connection for one thread;
// connections are opened on first need and kept until the pool goes.
#include "index/store/SqliteConnection.h"

#include <QMutex>
#include <QString>
#include <memory>
#include <vector>

class SearchConnectionPool {
public:
    class Lease {
    public:
        Lease(SearchConnectionPool &pool, std::unique_ptr<SqliteConnection> connection);
        ~Lease();
        Lease(Lease &&other) noexcept = default;
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;
        Lease &operator=(Lease &&) = delete;

        // Null when the store could not be opened.
        const SqliteConnection *connection() const { return m_connection.get(); }

    private:
        SearchConnectionPool *m_pool;
        std::unique_ptr<SqliteConnection> m_connection;
    };

    explicit SearchConnectionPool(const QString &databasePath);

    // Safe from any thread; never waits for another lease.
    Lease acquire();

private:
    void giveBack(std::unique_ptr<SqliteConnection> connection);

    const QString m_databasePath;
    QMutex m_mutex;
    std::vector<std::unique_ptr<SqliteConnection>> m_idle;
};
