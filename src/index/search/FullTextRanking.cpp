#include "index/search/FullTextRanking.h"

#include "index/TaskTurns.h"
#include "index/store/RowIdRange.h"
#include "index/store/SearchConnectionPool.h"
#include "index/store/SqliteConnection.h"

#include <QThreadPool>
#include <algorithm>

#include <sqlite3.h>

namespace {

// The full-text table alone: the triggers give every entry its content_index row, so a join would
// only add a lookup per match. bm25() takes its statistics from the whole table, so a range of rowids
// ranks its matches as the whole table would.
const char rankingStatement[] = "SELECT rowid, bm25(content_fts) AS rank\n"
                                "FROM content_fts\n"
                                "WHERE content_fts MATCH ?1 AND rowid BETWEEN ?2 AND ?3\n"
                                "ORDER BY rank\n"
                                "LIMIT 50";

// Whether the matches reach ?2, without ranking them, and the span of rowids. Apart, each aggregate
// of id reads one end of the rowid tree; together they would read every row.
const char spreadStatement[] = "SELECT (SELECT count(*) FROM (SELECT 1 FROM content_fts WHERE content_fts MATCH ?1 "
                               "LIMIT ?2)),\n"
                               "    (SELECT min(id) FROM content_index), (SELECT max(id) FROM content_index)";

const qsizetype rankedRows = 50;

// One range when the matches are few: waking threads would cost more than they save. A query FTS5
// rejects is left to the ranking, which reports it.
QList<RowIdRange> rangesFor(
    SearchConnectionPool &connections, const QString &ftsQuery, const FullTextRanking::Spread &spread, int threads)
{
    const int count = std::min(spread.ranges, threads);
    if (count < 2)
        return {RowIdRange {}};
    const SearchConnectionPool::Lease lease = connections.acquire();
    if (!lease.connection())
        return {RowIdRange {}};
    SqliteStatement statement(*lease.connection(), spreadStatement);
    if (!statement.isValid())
        return {RowIdRange {}};
    statement.bindText(1, ftsQuery);
    statement.bindInt(2, spread.matches);
    if (statement.step() != SQLITE_ROW || statement.columnInt64(0) < spread.matches || statement.columnIsNull(1))
        return {RowIdRange {}};
    return RowIdRange::split(statement.columnInt64(1), statement.columnInt64(2), count);
}

FullTextRanking rankRange(SearchConnectionPool &connections, const QString &ftsQuery, const RowIdRange &range)
{
    FullTextRanking ranking;
    const SearchConnectionPool::Lease lease = connections.acquire();
    if (!lease.connection())
        return ranking;
    SqliteStatement statement(*lease.connection(), rankingStatement);
    if (!statement.isValid()) {
        ranking.error = lease.connection()->errorMessage();
        return ranking;
    }
    ranking.prepared = true;
    statement.bindText(1, ftsQuery);
    statement.bindInt64(2, range.low);
    statement.bindInt64(3, range.high);
    int result = SQLITE_ROW;
    while ((result = statement.step()) == SQLITE_ROW)
        ranking.rows.append({statement.columnInt64(0), statement.columnDouble(1)});
    // The rows are sorted before the first comes back, so an error leaves none.
    ranking.rejected = result != SQLITE_DONE && ranking.rows.isEmpty();
    return ranking;
}

// Equal ranks in rowid order, as the full-text table yields its matches to one statement.
bool ranksBefore(const FullTextRanking::Row &a, const FullTextRanking::Row &b)
{
    return a.rank != b.rank ? a.rank < b.rank : a.rowId < b.rowId;
}

// The ranges' winners merged into the 50 that one statement over the whole table gives.
FullTextRanking merged(const QList<FullTextRanking> &parts)
{
    FullTextRanking ranking;
    for (const FullTextRanking &part : parts) {
        if (!part.prepared || part.rejected)
            return part;
        ranking.rows.append(part.rows);
    }
    ranking.prepared = true;
    std::sort(ranking.rows.begin(), ranking.rows.end(), ranksBefore);
    if (ranking.rows.size() > rankedRows)
        ranking.rows.resize(rankedRows);
    return ranking;
}

} // namespace

FullTextRanking FullTextRanking::rank(
    SearchConnectionPool &connections, QThreadPool &workers, const QString &ftsQuery, const Spread &spread)
{
    const QList<RowIdRange> ranges = rangesFor(connections, ftsQuery, spread, workers.maxThreadCount());
    return merged(TaskTurns::mapped<FullTextRanking>(
        workers, ranges.size(), [&](qsizetype index) { return rankRange(connections, ftsQuery, ranges.at(index)); }));
}
