#include "index/store/ContentRebuild.h"

#include "common/LoggingCategories.h"
#include "index/store/IndexSchema.h"

#include <sqlite3.h>

ContentRebuild::ContentRebuild(SqliteConnection &connection)
    : m_connection(connection)
{
    m_active = true;
    if (m_connection.execute(IndexSchema::beginRebuildScript) != SQLITE_OK) {
        fail();
        return;
    }
    m_insert = std::make_unique<SqliteStatement>(m_connection, IndexSchema::saveContentStatement);
}

ContentRebuild::~ContentRebuild()
{
    m_insert.reset();
    if (m_active)
        m_connection.execute("ROLLBACK");
}

void ContentRebuild::write(const ContentRow::Encoded &row)
{
    if (!m_active)
        return;
    if (!m_insert->isValid()) {
        fail();
        return;
    }
    ContentRow::bind(*m_insert, row);
    if (m_insert->step() != SQLITE_DONE) {
        fail();
        return;
    }
    m_insert->reset();
}

bool ContentRebuild::commit()
{
    if (!m_active)
        return false;
    m_insert.reset();
    m_active = false;
    // The whole database passes through the WAL; copying it back is left to IndexDatabase::checkpoint(),
    // so that the build is done once its rows are committed.
    m_connection.execute("PRAGMA wal_autocheckpoint = 0");
    const bool committed = m_connection.execute(IndexSchema::finishRebuildScript) == SQLITE_OK;
    if (!committed)
        fail();
    m_connection.execute("PRAGMA wal_autocheckpoint = 1000");
    return committed;
}

// SQLite may already have rolled the transaction back itself (as it can on a full disk); the rows
// after a failure would then each commit on their own, so none is written.
void ContentRebuild::fail()
{
    m_failure = m_connection.errorMessage();
    qCCritical(lcTagIndex, "Failed to save content to database: %s", qUtf8Printable(m_failure));
    m_insert.reset();
    m_active = false;
    m_connection.execute("ROLLBACK");
}
