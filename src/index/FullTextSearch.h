#pragma once
// The full-text query of the store: the 50 best notes by bm25, each with a snippet of its cleaned text
// that marks every match. Runs on the index's database worker.
#include "index/IndexSearchResult.h"

#include <QList>
#include <QString>

class SqliteConnection;

class FullTextSearch {
public:
    enum class Outcome { rows, notPrepared };

    struct Rows {
        Outcome outcome = Outcome::rows;
        QList<IndexSearchResult> results;
    };

    // ftsQuery goes to FTS5 as a bound parameter. Text that FTS5 rejects is asked once more with every
    // term quoted, so that words like "c++" or "don't" still find their notes.
    static Rows search(const SqliteConnection &connection, const QString &ftsQuery);

    // The tags of a row: a JSON array of strings, or none.
    static QStringList tagsFromJson(const QString &json);
};
