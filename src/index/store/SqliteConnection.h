#pragma once
// Small owners of a SQLite connection and of a prepared statement: each closes or finalises itself.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    enum class Access { readWrite, readOnly };

    // Read-write opens create the file and run in serialized threading mode. A read-only connection
    // must be used by one thread at a time; on a file system that is read-only as a whole, where the
    // WAL's shared index cannot be made, it reads the file as one that nothing changes. Every
    // connection knows the full-text table's tokenizer. False on failure, with the reason in openFailure().
    bool open(const QString &path, Access access = Access::readWrite);
    QString openFailure() const { return m_openFailure; }
    void close();
    bool isOpen() const { return m_handle != nullptr; }
    sqlite3 *handle() const { return m_handle; }

    // Runs a constant script of one or more statements; returns the SQLite result code.
    int execute(const char *sql);
    QString errorMessage() const;
    int extendedErrorCode() const;

private:
    bool openHandle(const QByteArray &name, int flags);
    bool opensReadOnlyAsUnchanging(const QString &path);

    sqlite3 *m_handle = nullptr;
    QString m_openFailure;
};

class SqliteStatement {
public:
    SqliteStatement(const SqliteConnection &connection, const char *sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool isValid() const { return m_statement != nullptr; }

    // Parameters count from 1. Texts are bound as copies, so the caller's buffer may go at once.
    void bindText(int index, const QString &value);
    // UTF-8 bound without a copy: the buffer must stay as it is until the statement is reset or gone.
    void bindUtf8(int index, const QByteArray &utf8);
    void bindInt64(int index, qint64 value);
    void bindInt(int index, int value);
    void bindDouble(int index, double value);
    void bindNull(int index);

    // Returns the SQLite result code of one step (SQLITE_ROW, SQLITE_DONE or an error).
    int step();
    void reset();

    QString columnText(int column) const;
    // The column's bytes as stored, valid until the next step or reset.
    QByteArrayView columnBytes(int column) const;
    qint64 columnInt64(int column) const;
    double columnDouble(int column) const;
    bool columnIsNull(int column) const;

private:
    sqlite3_stmt *m_statement = nullptr;
};
