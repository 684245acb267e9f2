#pragma once
// What every index search returns: its hits and its figures.
#include "index/IndexSearchResult.h"
#include "index/SearchMetrics.h"

#include <QList>

struct IndexSearchOutcome {
    QList<IndexSearchResult> results;
    SearchMetrics metrics;
};
