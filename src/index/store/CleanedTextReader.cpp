/*
 * Reads cleaned note texts from content_index over pooled connections. acceptedPaths puts every
 * text through a filter: it splits the span of ids into ranges, reads them as tasks on the workers
 * and unites the accepted paths. One range not read to its end voids the whole answer, so that a
 * partial set is not taken for a full one. textsOf and allTexts run on the calling thread with a
 * single connection and return an empty hash when they get no connection or statement.
 */
#include "index/store/CleanedTextReader.h"

#include "common/LoggingCategories.h"
#include "index/TaskTurns.h"
#include "index/store/RowIdRange.h"
#include "index/store/SearchConnectionPool.h"
#include "index/store/SqliteConnection.h"
#include "index/text/FileNameCodec.h"

#include <QThreadPool>
#include <algorithm>
#include <limits>

#include <sqlite3.h>

namespace {

// Apart, each aggregate reads one end of the id tree; together they would read every row.
const char spanStatement[] = "SELECT (SELECT min(id) FROM content_index), (SELECT max(id) FROM content_index)";
const char rangeStatement[] = "SELECT path, content_cleaned, title FROM content_index WHERE id BETWEEN ?1 AND ?2";
const char textStatement[] = "SELECT content_cleaned FROM content_index WHERE path = ?1";
const char allTextsStatement[] = "SELECT path, content_cleaned FROM content_index";

// Decoding and lower-casing the texts is the cost of the pass: spread over this many threads at most.
const int mostThreads = 8;
// Ranges of about this many rows, so that another search's statements run between two of them.
const qint64 rowsPerRange = 256;

// read stays false until the statement has reached its end, which tells a failed or stopped range
// from one where nothing was accepted.
struct RangeResult {
    bool read = false;
    QSet<QString> accepted;
};

QList<RowIdRange> rangesFor(SearchConnectionPool &connections)
{
    const SearchConnectionPool::Lease lease = connections.acquire();
    if (!lease.connection())
        return {RowIdRange {}};
    SqliteStatement statement(*lease.connection(), spanStatement);
    // On an empty table the query still gives a row, with NULL in both columns, so the NULL check
    // is what finds that case.
    if (!statement.isValid() || statement.step() != SQLITE_ROW || statement.columnIsNull(0))
        return {RowIdRange {}};
    const qint64 low = statement.columnInt64(0);
    const qint64 high = statement.columnInt64(1);
    // Ids 1 to 10,000 give 9,999 / 256 + 1 = 40 ranges; ids 1 to 100 give 1, raised to 8 so that
    // each thread can have one. The cut goes by id, so gaps left by deleted rows make some ranges
    // hold fewer rows.
    const qint64 count = std::max<qint64>(mostThreads, (high - low) / rowsPerRange + 1);
    return RowIdRange::split(low, high, int(std::min<qint64>(count, std::numeric_limits<int>::max())));
}

RangeResult readRange(SearchConnectionPool &connections, const RowIdRange &range,
    const CleanedTextReader::Filter &accepts, const std::atomic_bool *stopping)
{
    RangeResult result;
    // The ranges still queued when the index quits end at once.
    if (stopping && *stopping)
        return result;
    // Each range takes its own lease, as several are read at the same time.
    const SearchConnectionPool::Lease lease = connections.acquire();
    if (!lease.connection())
        return result;
    SqliteStatement statement(*lease.connection(), rangeStatement);
    if (!statement.isValid()) {
        qCCritical(lcTagIndex, "Failed to read note texts: %s", qUtf8Printable(lease.connection()->errorMessage()));
        return result;
    }
    statement.bindInt64(1, range.low);
    statement.bindInt64(2, range.high);
    int step = SQLITE_ROW;
    // SQLite's column bytes hold only until the next step, so the filter must not keep them; an
    // accepted path is decoded before that.
    while ((step = statement.step()) == SQLITE_ROW) {
        if (stopping && *stopping)
            return result;
        // The texts are read where SQLite holds them: decoding them was most of the pass's cost.
        if (accepts(statement.columnBytes(1), statement.columnBytes(2)))
            result.accepted.insert(FileNameCodec::decode(statement.columnBytes(0)));
    }
    // The loop also ends on an error, and only SQLITE_DONE proves that every row of the range was
    // seen.
    result.read = step == SQLITE_DONE;
    if (!result.read)
        qCCritical(lcTagIndex, "Failed to read note texts: %s", qUtf8Printable(lease.connection()->errorMessage()));
    return result;
}

} // namespace

std::optional<QSet<QString>> CleanedTextReader::acceptedPaths(
    SearchConnectionPool &connections, QThreadPool &workers, const Filter &accepts, const std::atomic_bool *stopping)
{
    const QList<RowIdRange> ranges = rangesFor(connections);
    // The filter is called from several threads at once, so state it shares between calls needs
    // its own protection.
    const QList<RangeResult> parts = TaskTurns::mapped<RangeResult>(
        workers, ranges.size(),
        [&](qsizetype index) { return readRange(connections, ranges.at(index), accepts, stopping); }, mostThreads);
    QSet<QString> accepted;
    for (const RangeResult &part : parts) {
        // A stop that cuts a range short ends here too, like a failed read.
        if (!part.read)
            return std::nullopt;
        accepted.unite(part.accepted);
    }
    return accepted;
}

QHash<QString, QString> CleanedTextReader::textsOf(SearchConnectionPool &connections, const QStringList &paths)
{
    QHash<QString, QString> texts;
    const SearchConnectionPool::Lease lease = connections.acquire();
    if (!lease.connection())
        return texts;
    SqliteStatement statement(*lease.connection(), textStatement);
    if (!statement.isValid())
        return texts;
    for (const QString &path : paths) {
        // SQLite refuses to bind to a statement that has been stepped and not reset.
        statement.reset();
        const QByteArray encodedPath = FileNameCodec::encode(path); // bound without a copy
        statement.bindUtf8(1, encodedPath);
        // A path without a row is left out of the result.
        if (statement.step() == SQLITE_ROW)
            texts.insert(path, statement.columnText(0));
    }
    return texts;
}

QHash<QString, QString> CleanedTextReader::allTexts(SearchConnectionPool &connections)
{
    QHash<QString, QString> texts;
    const SearchConnectionPool::Lease lease = connections.acquire();
    if (!lease.connection())
        return texts;
    SqliteStatement statement(*lease.connection(), allTextsStatement);
    if (!statement.isValid())
        return texts;
    while (statement.step() == SQLITE_ROW)
        texts.insert(FileNameCodec::decode(statement.columnBytes(0)), statement.columnText(1));
    return texts;
}
