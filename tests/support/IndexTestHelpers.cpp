/*
 * Turns the index's asynchronous work into steps a test can run in order, and reads the database
 * back as text. The waits keep this thread's event loop running, so its queued work goes on
 * meanwhile.
 */
#include "IndexTestHelpers.h"

#include "index/IndexStatus.h"
#include "index/TagIndexService.h"
#include "index/store/SqliteConnection.h"

#include <QStringList>
#include <QTest>
#include <sqlite3.h>

namespace IndexTestHelpers {

void waitFor(const QFuture<void> &future, int timeoutMs)
{
    // On a timeout the macro records the failure and returns from this function only; the caller
    // runs on.
    QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), timeoutMs);
}

IndexSearchOutcome resultOf(QFuture<IndexSearchOutcome> future)
{
    // Qt Test's macros return without a value, which does not fit a function that must return an
    // outcome, hence qFatal.
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, indexTimeoutMs))
        qFatal("The search did not finish");
    return future.result();
}

void buildAndWait(TagIndexService &index, const QString &vault)
{
    waitFor(index.buildIndex(vault));
    QCOMPARE(index.indexStatus(), IndexStatus::ready());
    // The whole listing that follows a build runs by itself; a test's own changes come after it.
    waitFor(index.scanForChanges(index.monitoredPath()));
}

QString query(const QString &databasePath, const char *sql, const QString &parameter)
{
    SqliteConnection connection;
    if (!connection.open(databasePath))
        return QStringLiteral("<no connection>");
    SqliteStatement statement(connection, sql);
    if (!statement.isValid())
        return QStringLiteral("<invalid: %1>").arg(connection.errorMessage());
    // An empty but non-null parameter is still bound; only a null one is left out.
    if (!parameter.isNull())
        statement.bindText(1, parameter);
    QStringList values;
    // Rows "a" and "b" give "a|b"; no rows give an empty string.
    while (statement.step() == SQLITE_ROW)
        values.append(statement.columnText(0));
    return values.join(u'|');
}

} // namespace IndexTestHelpers
