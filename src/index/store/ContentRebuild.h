#pragma once
// The rows of one full build, written in one transaction: the old rows go (all of them, or only the stale
// ones when the rows of unchanged notes are kept), the rows read anew come, and the full-text table is
// filled with them at the end. Until commit() nothing is visible; dropped, it rolls back.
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
    // Fills the full-text table and commits; false (and rolled back) on failure.
    bool commit();
    // What SQLite said when the rebuild failed; empty while it has not.
    QString failure() const { return m_failure; }
    // False once a write failed or the rebuild committed: the rows given now are not written.
    bool isWriting() const { return m_active; }

private:
    void removeStaleRows(const QList<qint64> &staleRowIds, bool withEntries);
    void fail();

    SqliteConnection &m_connection;
    bool m_active = false;
    // The full-text table holds the entries of the rows up to this id; the fill adds the rows after it.
    qint64 m_filledUpTo = 0;
    QString m_failure;
    std::unique_ptr<SqliteStatement> m_insert;
};
