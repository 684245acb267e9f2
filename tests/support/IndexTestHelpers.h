#pragma once
// Helpers the tests of a real index share: waiting for the index's futures, however slow the
// machine, and reading the database on a connection of the test's own.
#include "index/search/IndexSearchOutcome.h"

#include <QFuture>
#include <QString>

class TagIndexService;

namespace IndexTestHelpers {

// Builds of larger fixtures take a while in the sanitizer build on a busy machine.
constexpr int indexTimeoutMs = 60000;

void waitFor(const QFuture<void> &future, int timeoutMs = indexTimeoutMs);
// The search's answer; a search that never finishes ends the test program.
IndexSearchOutcome resultOf(QFuture<IndexSearchOutcome> future);

// Builds the index of the vault and waits until it is ready and the scan that follows has ended; fails
// the test otherwise.
void buildAndWait(TagIndexService &index, const QString &vault);

// Runs a query on its own connection and returns the first column of every row, joined by "|".
QString query(const QString &databasePath, const char *sql, const QString &parameter = {});

} // namespace IndexTestHelpers
