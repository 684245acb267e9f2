#include "index/store/SqliteConnection.h"

#include "common/LoggingCategories.h"
#include "index/store/BoundedSnippet.h"
#include "index/store/CjkBigramTokenizer.h"
#include "index/store/PrefixKeepingPorter.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

SqliteConnection::~SqliteConnection()
{
    close();
}

bool SqliteConnection::open(const QString &path, Access access)
{
    close();
    if (access == Access::readWrite) {
        if (!openHandle(QFile::encodeName(path), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX))
            return false;
    } else if (!openHandle(QFile::encodeName(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX)
        || !opensReadOnlyAsUnchanging(path)) {
        return false;
    }
    sqlite3_extended_result_codes(m_handle, 1);
    // The full-text table names its tokenizer; without it every statement on that table fails, which
    // the index reports where it happens.
    if (!CjkBigramTokenizer::registerWith(m_handle))
        qCWarning(lcTagIndex, "Failed to register the full-text tokenizer: %s", sqlite3_errmsg(m_handle));
    if (!PrefixKeepingPorter::registerWith(m_handle))
        qCWarning(lcTagIndex, "Failed to register the full-text stemmer: %s", sqlite3_errmsg(m_handle));
    if (!BoundedSnippet::registerWith(m_handle))
        qCWarning(lcTagIndex, "Failed to register the full-text snippet function: %s", sqlite3_errmsg(m_handle));
    return true;
}

bool SqliteConnection::openHandle(const QByteArray &name, int flags)
{
    m_openFailure.clear();
    if (sqlite3_open_v2(name.constData(), &m_handle, flags, nullptr) == SQLITE_OK)
        return true;
    m_openFailure = m_handle ? QString::fromUtf8(sqlite3_errmsg(m_handle)) : QStringLiteral("out of memory");
    if (const int systemError = m_handle ? sqlite3_system_errno(m_handle) : 0)
        m_openFailure += QStringLiteral(" (%1)").arg(qt_error_string(systemError));
    // A failed open may still hand back a handle; nothing may run on it.
    close();
    return false;
}

// A WAL database is read through its shared index (the -shm file), which a read-only file system
// cannot hold: the first read fails. With no WAL left behind (the last writer closed the file cleanly),
// the file alone is the whole database, and nothing can change it there, so it is opened as immutable.
// A WAL that holds transactions would be skipped that way, and is not.
bool SqliteConnection::opensReadOnlyAsUnchanging(const QString &path)
{
    if (execute("SELECT count(*) FROM sqlite_master") != SQLITE_CANTOPEN)
        return true;
    const QFileInfo wal(path + QStringLiteral("-wal"));
    if (wal.exists() && wal.size() > 0)
        return true;
    close();
    const QByteArray uri
        = "file://" + QFile::encodeName(QFileInfo(path).absoluteFilePath()).toPercentEncoding("/") + "?immutable=1";
    return openHandle(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI);
}

void SqliteConnection::close()
{
    if (m_handle)
        sqlite3_close_v2(m_handle);
    m_handle = nullptr;
}

int SqliteConnection::execute(const char *sql)
{
    if (!m_handle)
        return SQLITE_MISUSE;
    return sqlite3_exec(m_handle, sql, nullptr, nullptr, nullptr);
}

QString SqliteConnection::errorMessage() const
{
    return m_handle ? QString::fromUtf8(sqlite3_errmsg(m_handle)) : QStringLiteral("no database connection");
}

int SqliteConnection::extendedErrorCode() const
{
    return m_handle ? sqlite3_extended_errcode(m_handle) : SQLITE_MISUSE;
}

SqliteStatement::SqliteStatement(const SqliteConnection &connection, const char *sql)
{
    if (connection.isOpen() && sqlite3_prepare_v2(connection.handle(), sql, -1, &m_statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

void SqliteStatement::bindText(int index, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::bindUtf8(int index, const QByteArray &utf8)
{
    sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
}

void SqliteStatement::bindInt64(int index, qint64 value)
{
    sqlite3_bind_int64(m_statement, index, value);
}

void SqliteStatement::bindNull(int index)
{
    sqlite3_bind_null(m_statement, index);
}

void SqliteStatement::bindInt(int index, int value)
{
    sqlite3_bind_int(m_statement, index, value);
}

void SqliteStatement::bindDouble(int index, double value)
{
    sqlite3_bind_double(m_statement, index, value);
}

int SqliteStatement::step()
{
    return m_statement ? sqlite3_step(m_statement) : SQLITE_MISUSE;
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

QByteArrayView SqliteStatement::columnBytes(int column) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QByteArrayView(bytes, sqlite3_column_bytes(m_statement, column));
}

QString SqliteStatement::columnText(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column));
}

qint64 SqliteStatement::columnInt64(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double SqliteStatement::columnDouble(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

bool SqliteStatement::columnIsNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}
