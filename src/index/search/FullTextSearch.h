#pragma once
// The full-text query of the store: the 50 best notes by bm25, each with a snippet of its cleaned text
// that marks every match. Runs on the search workers, on read-only connections.
#include "index/search/FullTextRanking.h"
#include "index/search/IndexSearchResult.h"

#include <QList>
#include <QString>

class QThreadPool;
class SearchConnectionPool;

class FullTextSearch {
public:
    enum class Outcome { rows, notPrepared };

    struct Rows {
        Outcome outcome = Outcome::rows;
        QList<IndexSearchResult> results;
    };

    // ftsQuery goes to FTS5 as a bound parameter; text that FTS5 rejects as syntax gives no rows, so that
    // the word search reads it as plain words. The ranking is spread out as given and the snippets are
    // made on several connections at once, on the given workers.
    static Rows search(SearchConnectionPool &connections, QThreadPool &workers, const QString &ftsQuery,
        const FullTextRanking::Spread &spread = {});

    // The tags of a row: a JSON array of strings, or none.
    static QStringList tagsFromJson(const QString &json);
};
