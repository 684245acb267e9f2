#pragma once
// The rows of one full build, written in one transaction: the old rows go, the vault's rows come, and the
// full-text table is filled once at the end. Until commit() nothing is visible; dropped, it rolls back.
#include "index/ContentRow.h"
#include "index/SqliteConnection.h"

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

private:
    SqliteConnection &m_connection;
    bool m_active = false;
    std::unique_ptr<SqliteStatement> m_insert;
};
