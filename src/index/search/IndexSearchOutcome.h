#pragma once
// What every index search returns: its hits and its figures.
#include "index/search/IndexSearchResult.h"
#include "index/search/SearchMetrics.h"

#include <QList>

struct IndexSearchOutcome {
    QList<IndexSearchResult> results;
    SearchMetrics metrics;
};
