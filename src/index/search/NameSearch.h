#pragma once
// The name and tag search over a NameList of the maps: notes carrying every "#tag" of the query whose
// file name holds every other word, newest first, at most 50.
#include "index/IndexedNote.h"
#include "index/search/IndexSearchResult.h"
#include "index/search/NameList.h"
#include "index/search/SearchQuery.h"

#include <QList>

class QThreadPool;

class NameSearch {
public:
    static constexpr int resultLimit = 50;

    struct Hits {
        QList<IndexSearchResult> results;
        int filesScanned = 0;
    };

    // Spreads the names out over pool, which must not be the caller's.
    static Hits search(const NameList &list, const ParsedSearchQuery &query, QThreadPool &pool);
    // The newest notes first, equal dates in their given order, at most limit of them.
    static QList<const IndexedNote *> newest(QList<const IndexedNote *> notes, int limit = resultLimit);
    // A hit for one indexed note.
    static IndexSearchResult resultFor(const IndexedNote &note, MatchType matchType);
};
