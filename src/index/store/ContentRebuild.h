#pragma once
// The rows of one full build, written in one transaction: the old rows go (all of them, or only the stale
// ones when the rows of unchanged notes are kept), and the rows read anew come, each with its full-text
// entry. Until commit() nothing is visible; dropped, it rolls back.
// The first write that fails (a full disk) rolls it all back: the rows after it are not written.
#include "index/store/ContentRow.h"
#include "index/store/SqliteConnection.h"

#include <QList>
#include <memory>

class ContentRebuild {
public:
    // Rewrites every row.
    explicit ContentRebuild(SqliteConnection &connection);
    // Keeps the rows of the store but the stale ones, which go with their full-text entries.
    ContentRebuild(SqliteConnection &connection, const QList<qint64> &staleRowIds, qsizetype storedRows);
    ~ContentRebuild();
    ContentRebuild(const ContentRebuild &) = delete;
    ContentRebuild &operator=(const ContentRebuild &) = delete;

    void write(const ContentRow::Encoded &row);
    // Commits; false (and rolled back) on failure.
    bool commit();
    // What SQLite said when the rebuild failed; empty while it has not.
    QString failure() const { return m_failure; }
    // False once a write failed or the rebuild committed: the rows given now are not written.
    bool isWriting() const { return m_active; }

private:
    void prepareInserts();
    void removeStaleRows(const QList<qint64> &staleRowIds, bool withEntries);
    void fail();

    SqliteConnection &m_connection;
    bool m_active = false;
    QString m_failure;
    std::unique_ptr<SqliteStatement> m_insertRow;
    std::unique_ptr<SqliteStatement> m_insertEntry;
};
