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

ContentRebuild::ContentRebuild(SqliteConnection &connection, const QList<qint64> &staleRowIds, qsizetype storedRows)
    : m_connection(connection)
{
    m_active = true;
    if (m_connection.execute(IndexSchema::beginKeepingScript) != SQLITE_OK) {
        fail();
        return;
    }
    // Removing entries one by one costs more than filling the table anew once most rows are stale, as
    // when another vault is built.
    const bool refills = staleRowIds.size() * 2 > storedRows;
    if (refills) {
        if (m_connection.execute(IndexSchema::dropFullTextScript) != SQLITE_OK) {
            fail();
            return;
        }
    } else {
        SqliteStatement last(m_connection, IndexSchema::lastRowIdStatement);
        if (last.step() != SQLITE_ROW) {
            fail();
            return;
        }
        // New rows get higher ids than any row there ever was.
        m_filledUpTo = last.columnInt64(0);
    }
    removeStaleRows(staleRowIds, !refills);
    if (m_active)
        m_insert = std::make_unique<SqliteStatement>(m_connection, IndexSchema::saveContentStatement);
}

void ContentRebuild::removeStaleRows(const QList<qint64> &staleRowIds, bool withEntries)
{
    SqliteStatement entry(m_connection, IndexSchema::staleEntryStatement);
    SqliteStatement row(m_connection, IndexSchema::staleRowStatement);
    if ((withEntries && !entry.isValid()) || !row.isValid()) {
        fail();
        return;
    }
    for (const qint64 id : staleRowIds) {
        // The entry first: an external-content table reads the row's values to remove it.
        if (withEntries) {
            entry.bindInt64(1, id);
            if (entry.step() != SQLITE_DONE) {
                fail();
                return;
            }
            entry.reset();
        }
        row.bindInt64(1, id);
        if (row.step() != SQLITE_DONE) {
            fail();
            return;
        }
        row.reset();
    }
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
    bool committed = m_connection.execute(IndexSchema::openFillScript) == SQLITE_OK;
    if (committed) {
        SqliteStatement fill(m_connection, IndexSchema::fillStatement);
        fill.bindInt64(1, m_filledUpTo);
        committed = fill.step() == SQLITE_DONE;
    }
    committed = committed && m_connection.execute(IndexSchema::closeFillScript) == SQLITE_OK;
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
