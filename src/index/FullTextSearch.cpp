/*
 * Answers a query in two steps. rank() collects the row ids and scores of the best matches, then
 * search() runs a second statement for one ranked row after another to get its columns and
 * snippet, which keeps the rank order. Text that FTS5 refuses goes through rank() again in quoted
 * form, and the form used last is also the one bound for the snippets. A statement that cannot be
 * prepared gives Outcome::notPrepared, which callers can tell from an empty result.
 */
#include "index/FullTextSearch.h"

#include "index/IndexLogging.h"
#include "index/SearchQuery.h"
#include "index/SqliteConnection.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <sqlite3.h>

namespace {

// Ranking first and snippets after, for the winners only: snippet() costs far more than bm25().
const char rankingStatement[] = "SELECT content_fts.rowid, bm25(content_fts) AS rank\n"
                                "FROM content_index c\n"
                                "JOIN content_fts ON c.id = content_fts.rowid\n"
                                "WHERE content_fts MATCH ?1\n"
                                "ORDER BY rank\n"
                                "LIMIT 50";

// The MATCH is repeated here because snippet() needs the query to know which words to mark; the
// rowid condition narrows it to one note. The snippet is taken from column 2, counted from 0, and
// holds at most 30 tokens.
const char rowStatement[] = "SELECT c.path, c.title, c.tags_json, c.modification_date,\n"
                            "    snippet(content_fts, 2, '<mark>', '</mark>', '...', 30)\n"
                            "FROM content_index c\n"
                            "JOIN content_fts ON c.id = content_fts.rowid\n"
                            "WHERE content_fts MATCH ?1 AND content_fts.rowid = ?2";

struct RankedRow {
    qint64 rowId = 0;
    // bm25() gives lower numbers to better matches, so under the ascending ORDER BY a rank of -3.2
    // comes before -1.5.
    double rank = 0.0;
};

struct Ranking {
    bool prepared = false;
    bool rejected = false; // FTS5 refused the query before giving any row
    QList<RankedRow> rows;
};

Ranking rank(const SqliteConnection &connection, const QString &ftsQuery)
{
    Ranking ranking;
    SqliteStatement statement(connection, rankingStatement);
    if (!statement.isValid()) {
        qCCritical(lcTagIndex, "Failed to execute FTS search: %s", qUtf8Printable(connection.errorMessage()));
        return ranking;
    }
    ranking.prepared = true;
    statement.bindText(1, ftsQuery);
    int result = SQLITE_ROW;
    while ((result = statement.step()) == SQLITE_ROW)
        ranking.rows.append({statement.columnInt64(0), statement.columnDouble(1)});
    // An error ends the rows like their end; the rows read before it stay.
    ranking.rejected = result != SQLITE_DONE && ranking.rows.isEmpty();
    return ranking;
}

} // namespace

FullTextSearch::Rows FullTextSearch::search(const SqliteConnection &connection, const QString &ftsQuery)
{
    Rows rows;
    QString matched = ftsQuery;
    Ranking ranking = rank(connection, matched);
    // The query is a bound parameter, so a syntax error in it shows up at the first step and not
    // when the statement is prepared. That is why only a prepared but rejected ranking is worth a
    // second try.
    if (ranking.prepared && ranking.rejected) {
        matched = SearchQuery::quotedTerms(ftsQuery);
        ranking = rank(connection, matched);
    }
    if (!ranking.prepared) {
        rows.outcome = Outcome::notPrepared;
        return rows;
    }
    // No match, and a quoted form that was rejected too, both end here as an empty result with
    // Outcome::rows.
    if (ranking.rows.isEmpty())
        return rows;

    SqliteStatement statement(connection, rowStatement);
    if (!statement.isValid()) {
        qCCritical(lcTagIndex, "Failed to execute FTS search: %s", qUtf8Printable(connection.errorMessage()));
        rows.outcome = Outcome::notPrepared;
        return rows;
    }
    for (const RankedRow &ranked : std::as_const(ranking.rows)) {
        // SQLite accepts new bindings only on a reset statement, so this must come before the two
        // binds.
        statement.reset();
        statement.bindText(1, matched);
        statement.bindInt64(2, ranked.rowId);
        const int step = statement.step();
        // A ranked row that this statement does not find is skipped, while an error below ends the
        // loop and keeps the results gathered so far.
        if (step == SQLITE_DONE)
            continue;
        if (step != SQLITE_ROW)
            break;
        IndexSearchResult result;
        result.path = statement.columnText(0);
        result.title = statement.columnText(1);
        result.tags = statement.columnIsNull(2) ? QStringList() : tagsFromJson(statement.columnText(2));
        result.modificationDate = QDateTime::fromSecsSinceEpoch(statement.columnInt64(3), Qt::UTC);
        if (!statement.columnIsNull(4))
            result.snippet = statement.columnText(4);
        result.relevanceScore = ranked.rank;
        result.matchType = MatchType::fullText;
        rows.results.append(std::move(result));
    }
    return rows;
}

// One element that is not a string voids the whole list: ["a",1] gives no tags, not just "a".
QStringList FullTextSearch::tagsFromJson(const QString &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isArray())
        return {};
    QStringList tags;
    for (const QJsonValue &value : document.array()) {
        if (!value.isString())
            return {};
        tags.append(value.toString());
    }
    return tags;
}
