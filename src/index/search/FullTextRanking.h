#pragma once
// The ranking of a full-text query: the rowids of its 50 best matches by bm25, best first. A query
// that matches many notes is ranked over ranges of rowids at once, each on a connection of its own.
#include <QList>
#include <QString>

class QThreadPool;
class SearchConnectionPool;

class FullTextRanking {
public:
    struct Row {
        qint64 rowId = 0;
        double rank = 0.0;
    };

    // When a query is spread out: over this many ranges at most, once it has this many matches.
    struct Spread {
        int ranges = 8;
        int matches = 2000;
    };

    bool prepared = false;
    bool rejected = false; // FTS5 refused the query before giving any row
    QString error; // why the statement could not be prepared
    QList<Row> rows;

    static FullTextRanking rank(
        SearchConnectionPool &connections, QThreadPool &workers, const QString &ftsQuery, const Spread &spread);
};
