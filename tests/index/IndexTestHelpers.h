#pragma once
// Helpers the index tests share: waiting for the index's futures and reading the database
// on a connection of the test's own.
#include "index/SqliteConnection.h"

#include <QFuture>
#include <QString>
#include <QStringList>
#include <QTest>
#include <sqlite3.h>

namespace IndexTestHelpers {

// Builds of larger fixtures take a while in the sanitizer build.
inline void waitFor(const QFuture<void> &future, int timeoutMs = 60000)
{
    QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), timeoutMs);
}

// Runs a query on its own connection and returns the first column of every row, joined by "|".
inline QString query(const QString &databasePath, const char *sql, const QString &parameter = {})
{
    SqliteConnection connection;
    if (!connection.open(databasePath))
        return QStringLiteral("<no connection>");
    SqliteStatement statement(connection, sql);
    if (!statement.isValid())
        return QStringLiteral("<invalid: %1>").arg(connection.errorMessage());
    if (!parameter.isNull())
        statement.bindText(1, parameter);
    QStringList values;
    while (statement.step() == SQLITE_ROW)
        values.append(statement.columnText(0));
    return values.join(u'|');
}

} // namespace IndexTestHelpers
