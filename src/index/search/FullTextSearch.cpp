#include "index/search/FullTextSearch.h"

#include "common/LoggingCategories.h"
#include "index/TaskTurns.h"
#include "index/store/BoundedSnippet.h"
#include "index/store/SearchConnectionPool.h"
#include "index/store/SqliteConnection.h"
#include "index/text/FileNameCodec.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <vector>

#include <sqlite3.h>

namespace {

// Ranking first and snippets after, for the winners only: snippet() costs far more than bm25(). It
// reads and tokenises a note's whole text, so a large note is excerpted from its opening part only.
const char rowStatement[] = "SELECT c.path, c.title, c.tags_json, c.modification_date,\n"
                            "    CASE WHEN c.file_size <= ?3\n"
                            "        THEN snippet(content_fts, 2, '<mark>', '</mark>', '...', 30)\n"
                            "        ELSE bounded_snippet(content_fts, 2, '<mark>', '</mark>', '...', 30) END\n"
                            "FROM content_index c\n"
                            "JOIN content_fts ON c.id = content_fts.rowid\n"
                            "WHERE content_fts MATCH ?1 AND content_fts.rowid = ?2";

// Snippet() reads and tokenises the whole text of its note, so it is the cost of a search; the
// winners are shared out over this many connections.
const int snippetConnections = 4;

struct MadeRow {
    int step = SQLITE_DONE; // SQLITE_ROW, SQLITE_DONE for a row gone since the ranking, or an error
    IndexSearchResult result;
};

// One connection's share of the winners: every snippetConnections-th of them, from first.
bool makeRows(SearchConnectionPool &connections, const QString &matched, const QList<FullTextRanking::Row> &ranked,
    int first, std::vector<MadeRow> &made)
{
    const SearchConnectionPool::Lease lease = connections.acquire();
    if (!lease.connection())
        return false;
    SqliteStatement statement(*lease.connection(), rowStatement);
    if (!statement.isValid()) {
        qCCritical(lcTagIndex, "Failed to execute FTS search: %s", qUtf8Printable(lease.connection()->errorMessage()));
        return false;
    }
    for (qsizetype i = first; i < ranked.size(); i += snippetConnections) {
        statement.reset();
        statement.bindText(1, matched);
        statement.bindInt64(2, ranked.at(i).rowId);
        statement.bindInt(3, BoundedSnippet::wholeTextBytes);
        MadeRow &row = made[size_t(i)];
        row.step = statement.step();
        if (row.step != SQLITE_ROW)
            continue;
        row.result.path = FileNameCodec::decode(statement.columnBytes(0));
        row.result.title = statement.columnText(1);
        row.result.tags
            = statement.columnIsNull(2) ? QStringList() : FullTextSearch::tagsFromJson(statement.columnText(2));
        row.result.modificationDate = QDateTime::fromSecsSinceEpoch(statement.columnInt64(3), Qt::UTC);
        if (!statement.columnIsNull(4))
            row.result.snippet = statement.columnText(4);
        row.result.relevanceScore = ranked.at(i).rank;
        row.result.matchType = MatchType::fullText;
    }
    return true;
}

} // namespace

FullTextSearch::Rows FullTextSearch::search(SearchConnectionPool &connections, QThreadPool &workers,
    const QString &ftsQuery, const FullTextRanking::Spread &spread)
{
    Rows rows;
    const FullTextRanking ranking = FullTextRanking::rank(connections, workers, ftsQuery, spread);
    if (!ranking.prepared) {
        if (!ranking.error.isEmpty())
            qCCritical(lcTagIndex, "Failed to execute FTS search: %s", qUtf8Printable(ranking.error));
        rows.outcome = Outcome::notPrepared;
        return rows;
    }
    if (ranking.rows.isEmpty())
        return rows;

    std::vector<MadeRow> made(size_t(ranking.rows.size()));
    const QList<bool> madeAll
        = TaskTurns::mapped<bool>(workers, std::min<qsizetype>(snippetConnections, ranking.rows.size()),
            [&](qsizetype first) { return makeRows(connections, ftsQuery, ranking.rows, int(first), made); });
    if (madeAll.contains(false)) {
        rows.outcome = Outcome::notPrepared;
        return rows;
    }
    // As one statement stepping through the winners in order would: a vanished row is skipped, an
    // error ends the rows.
    for (MadeRow &row : made) {
        if (row.step == SQLITE_DONE)
            continue;
        if (row.step != SQLITE_ROW)
            break;
        rows.results.append(std::move(row.result));
    }
    return rows;
}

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
