#include "index/store/IndexDatabase.h"

#include "common/LoggingCategories.h"
#include "index/store/ContentRebuild.h"
#include "index/store/ContentRow.h"
#include "index/store/IndexSchema.h"
#include "index/text/FileNameCodec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// WAL lets a build's long transaction run beside readers; NORMAL sync is safe with WAL.
// The journal limit keeps the WAL file of a large build from staying on disk at full size.
const char connectionSettings[] = "PRAGMA journal_mode = WAL;\n"
                                  "PRAGMA synchronous = NORMAL;\n"
                                  "PRAGMA journal_size_limit = 67108864;\n";
const int busyTimeoutMs = 5000;

bool isDamageCode(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

} // namespace

IndexDatabase::IndexDatabase(const QString &filePath)
    : m_filePath(filePath)
{
}

void IndexDatabase::initialize()
{
    // A folder that cannot be made shows up as a failed open just below.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    if (!openConnection())
        return;
    const int settingsResult = m_connection.execute(connectionSettings);
    if (cannotBeWritten(settingsResult)) {
        openReadOnly();
        return;
    }
    if (isDamageCode(settingsResult) || isDamaged() || fullTextIsDamaged()) {
        qCCritical(lcTagIndex,
            "Index database is damaged, replacing it with a new one to be rebuilt from the vault: %s",
            qUtf8Printable(m_filePath));
        if (!startAfresh())
            return;
    } else if (hasOlderForm()) {
        qCInfo(lcTagIndex,
            "Index database has an older form, replacing it with a new one to be rebuilt from the vault: %s",
            qUtf8Printable(m_filePath));
        if (!startAfresh())
            return;
    }
    createTables();
}

bool IndexDatabase::openConnection()
{
    if (!m_connection.open(m_filePath)) {
        m_openFailure = m_connection.openFailure();
        qCCritical(lcTagIndex, "Failed to open database: %s", qUtf8Printable(m_openFailure));
        return false;
    }
    m_openFailure.clear();
    sqlite3_busy_timeout(m_connection.handle(), busyTimeoutMs);
    return true;
}

// A file or folder that cannot be written (a read-only file system, say) leaves SQLite the file to
// read alone: switching to WAL, or reading a WAL database without its shared index, fails.
bool IndexDatabase::cannotBeWritten(int settingsResult) const
{
    const int primary = settingsResult & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN
        || sqlite3_db_readonly(m_connection.handle(), "main") == 1;
}

// A store that cannot be written is searched as it stands, if it is whole and of this form; any other
// is no use, and the index works from memory.
void IndexDatabase::openReadOnly()
{
    const QString reason = whyNotWritable();
    m_connection.close();
    if (!m_connection.open(m_filePath, SqliteConnection::Access::readOnly) || isDamaged() || !hasCurrentForm()) {
        m_connection.close();
        m_openFailure = reason;
        qCCritical(lcTagIndex, "Failed to open database: %s", qUtf8Printable(m_openFailure));
        return;
    }
    m_readOnlyReason = reason;
    qCWarning(lcTagIndex, "Index database cannot be written, searching it as it is: %s", qUtf8Printable(reason));
}

// The system's words for the file or its folder (where the WAL files go) that cannot be written;
// SQLite's own error names only the last file it tried.
QString IndexDatabase::whyNotWritable() const
{
    for (const QString &path : {m_filePath, QFileInfo(m_filePath).absolutePath()}) {
        if (::access(QFile::encodeName(path).constData(), W_OK) != 0)
            return qt_error_string(errno);
    }
    return m_connection.errorMessage();
}

// The first statements that read the file tell a damaged or foreign file from a database.
bool IndexDatabase::isDamaged()
{
    SqliteStatement check(m_connection, "PRAGMA quick_check(1)");
    if (!check.isValid())
        return isDamageCode(m_connection.extendedErrorCode());
    const int result = check.step();
    if (result == SQLITE_ROW)
        return check.columnText(0) != QLatin1String("ok");
    return isDamageCode(result);
}

// quick_check reads the pages, not what the full-text table keeps in them: damage there would only
// show as failing searches. A file without the table yet has nothing to check.
bool IndexDatabase::fullTextIsDamaged()
{
    SqliteStatement table(m_connection, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'content_fts'");
    if (table.step() != SQLITE_ROW)
        return false;
    return isDamageCode(m_connection.execute("INSERT INTO content_fts(content_fts) VALUES('integrity-check')"));
}

// A file that holds tables of another form, such as a full-text table split into words by an earlier
// tokenizer, whose entries would miss words. A new file holds no tables yet.
bool IndexDatabase::hasOlderForm()
{
    SqliteStatement form(m_connection, IndexSchema::formStatement);
    return form.step() == SQLITE_ROW && form.columnInt64(0) == 0 && form.columnInt64(1) > 0;
}

bool IndexDatabase::hasCurrentForm()
{
    SqliteStatement form(m_connection, IndexSchema::formStatement);
    return form.step() == SQLITE_ROW && form.columnInt64(0) == 1;
}

// The file mirrors the vault, which the next build writes into it again. Nothing reads it yet: the
// searches wait for the database to be initialised.
bool IndexDatabase::startAfresh()
{
    m_connection.close();
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(m_filePath + QLatin1String(suffix));
    if (!openConnection())
        return false;
    m_connection.execute(connectionSettings);
    return true;
}

void IndexDatabase::createTables()
{
    if (m_connection.execute(IndexSchema::basicTablesScript) != SQLITE_OK) {
        qCCritical(lcTagIndex, "Failed to create basic tables");
        return;
    }
    if (m_connection.execute(IndexSchema::contentTablesScript) != SQLITE_OK) {
        qCCritical(lcTagIndex, "Failed to create content tables: %s", qUtf8Printable(m_connection.errorMessage()));
        return;
    }
    qCInfo(lcTagIndex, "Successfully created FTS5 content indexing tables");
}

// By modification time and size, as a row keeps them: the content hash is seeded afresh in every process.
bool IndexDatabase::holdsExactly(const QHash<QString, IndexedNote> &notes)
{
    SqliteStatement rows(m_connection, "SELECT path, modification_date, file_size FROM content_index");
    qsizetype matched = 0;
    int result = rows.step();
    for (; result == SQLITE_ROW; result = rows.step()) {
        const auto note = notes.constFind(FileNameCodec::decode(rows.columnBytes(0)));
        if (note == notes.cend() || note->modificationDate.toMSecsSinceEpoch() / 1000 != rows.columnInt64(1)
            || note->fileSize != rows.columnInt64(2))
            return false;
        ++matched;
    }
    return result == SQLITE_DONE && matched == notes.size();
}

bool IndexDatabase::saveContent(const FileMetadata &metadata)
{
    if (!isOpen())
        return true;
    const ContentRow::Encoded row = ContentRow::encode(metadata);
    SqliteStatement save(m_connection, IndexSchema::saveContentStatement);
    if (!save.isValid())
        return false;
    ContentRow::bind(save, row);
    if (save.step() == SQLITE_DONE)
        return true;
    qCCritical(lcTagIndex, "Failed to save content to database: %s", qUtf8Printable(m_connection.errorMessage()));
    return false;
}

bool IndexDatabase::removeFile(const QString &path)
{
    if (!isOpen())
        return true;
    SqliteStatement remove(m_connection, IndexSchema::removeFileStatement);
    if (!remove.isValid())
        return false;
    const QByteArray encodedPath = FileNameCodec::encode(path); // bound without a copy
    remove.bindUtf8(1, encodedPath);
    if (remove.step() == SQLITE_DONE)
        return true;
    qCCritical(lcTagIndex, "Failed to remove file from database: %s", qUtf8Printable(m_connection.errorMessage()));
    return false;
}

bool IndexDatabase::saveChanges(const QList<FileMetadata> &saved, const QStringList &removed)
{
    if (!isOpen())
        return true;
    // Without the transaction every row would be a commit of its own. After a failed row SQLite may
    // have rolled it back already (a full disk), so the rows after it are not written one by one.
    if (m_connection.execute("BEGIN IMMEDIATE") != SQLITE_OK) {
        qCCritical(lcTagIndex, "Failed to save content to database: %s", qUtf8Printable(m_connection.errorMessage()));
        return false;
    }
    bool written = true;
    for (const QString &path : removed)
        written = written && removeFile(path);
    for (const FileMetadata &metadata : saved)
        written = written && saveContent(metadata);
    if (written && m_connection.execute("COMMIT") == SQLITE_OK)
        return true;
    if (written)
        qCCritical(lcTagIndex, "Failed to save content to database: %s", qUtf8Printable(m_connection.errorMessage()));
    m_connection.execute("ROLLBACK");
    return false;
}

void IndexDatabase::logSearchHistory(const QString &query, int resultCount, double executionTime)
{
    if (!isOpen())
        return;
    SqliteStatement insert(m_connection, IndexSchema::searchHistoryStatement);
    if (!insert.isValid())
        return;
    insert.bindText(1, query);
    insert.bindInt(2, resultCount);
    insert.bindDouble(3, executionTime * 1000.0);
    insert.bindInt64(4, QDateTime::currentMSecsSinceEpoch() / 1000);
    insert.step();
}

// A store that cannot be written keeps no row for a build: the build reads every note, and the maps keep
// every text for the time the store falls behind the vault.
QHash<QString, StoredNote> IndexDatabase::storedNotes() const
{
    if (!isOpen() || isReadOnly())
        return {};
    return StoredNotes::read(m_connection);
}

std::unique_ptr<ContentRebuild> IndexDatabase::beginUpdate(const QList<qint64> &staleRowIds, qsizetype storedRows)
{
    if (!isOpen() || isReadOnly())
        return nullptr;
    return std::make_unique<ContentRebuild>(m_connection, staleRowIds, storedRows);
}

std::unique_ptr<ContentRebuild> IndexDatabase::beginRebuild()
{
    if (!isOpen() || isReadOnly())
        return nullptr;
    return std::make_unique<ContentRebuild>(m_connection);
}

void IndexDatabase::checkpoint()
{
    if (isOpen())
        m_connection.execute("PRAGMA wal_checkpoint(TRUNCATE)");
}
