#pragma once
// The rows of one full build, written in one transaction: the old rows go, the vault's rows come, and the
// full-text table is filled once at the end. Until commit() nothing is visible; dropped, it rolls back.
// The first write that fails (a full disk) rolls it all back: the rows after it are not written.
#include "index/store/ContentRow.h"
#include "index/store/SqliteConnection.h"

#include <memory>

class ContentRebuild {
public:
    explicit ContentRebuild(SqliteConnection &connection);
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
    void fail();

    SqliteConnection &m_connection;
    bool m_active = false;
    QString m_failure;
    std::unique_ptr<SqliteStatement> m_insert;
};
