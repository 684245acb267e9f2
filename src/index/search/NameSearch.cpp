#include "index/search/NameSearch.h"

#include <algorithm>
#include <numeric>

namespace {

QSet<QString> candidateFiles(const IndexMaps &maps, const ParsedSearchQuery &query)
{
    if (query.hashtags.isEmpty())
        return {};
    QSet<QString> candidates = maps.tagToFiles().value(query.hashtags.first().toLower());
    for (qsizetype i = 1; i < query.hashtags.size() && !candidates.isEmpty(); ++i)
        candidates.intersect(maps.tagToFiles().value(query.hashtags.at(i).toLower()));
    return candidates;
}

bool nameHoldsEveryTerm(const IndexedNote &note, const QStringList &loweredTerms)
{
    return std::all_of(loweredTerms.cbegin(), loweredTerms.cend(),
        [&note](const QString &term) { return note.loweredFileName.contains(term); });
}

} // namespace

NameSearch::Hits NameSearch::search(const IndexMaps &maps, const ParsedSearchQuery &query)
{
    QStringList terms;
    for (const QString &term : query.filenameTerms)
        terms.append(term.toLower());

    Hits hits;
    QList<const IndexedNote *> matches;
    if (!query.hashtags.isEmpty()) {
        const QSet<QString> candidates = candidateFiles(maps, query);
        hits.filesScanned = int(candidates.size());
        for (const QString &path : candidates) {
            const auto metadata = maps.fileMetadata().constFind(path);
            if (metadata != maps.fileMetadata().cend() && nameHoldsEveryTerm(*metadata, terms))
                matches.append(&*metadata);
        }
    } else if (!terms.isEmpty()) {
        hits.filesScanned = int(maps.fileMetadata().size());
        for (auto it = maps.fileMetadata().cbegin(); it != maps.fileMetadata().cend(); ++it) {
            if (nameHoldsEveryTerm(*it, terms))
                matches.append(&*it);
        }
    }
    const MatchType matchType = query.hashtags.isEmpty() ? MatchType::filename : MatchType::tag;
    for (const IndexedNote *note : newest(std::move(matches)))
        hits.results.append(resultFor(*note, matchType));
    return hits;
}

QList<const IndexedNote *> NameSearch::newest(QList<const IndexedNote *> notes, int limit)
{
    // Sorting only what is kept: a word like "md" matches every note of the vault.
    QList<qsizetype> order(notes.size());
    std::iota(order.begin(), order.end(), 0);
    QList<qint64> dates;
    dates.reserve(notes.size());
    for (const IndexedNote *note : std::as_const(notes))
        dates.append(note->modificationDate.toMSecsSinceEpoch());
    const auto newer
        = [&dates](qsizetype a, qsizetype b) { return dates.at(a) != dates.at(b) ? dates.at(a) > dates.at(b) : a < b; };
    const qsizetype kept = std::min<qsizetype>(limit, notes.size());
    std::partial_sort(order.begin(), order.begin() + kept, order.end(), newer);
    QList<const IndexedNote *> result;
    result.reserve(kept);
    for (qsizetype i = 0; i < kept; ++i)
        result.append(notes.at(order.at(i)));
    return result;
}

IndexSearchResult NameSearch::resultFor(const IndexedNote &note, MatchType matchType)
{
    return {note.title, note.url, note.tags, note.modificationDate, matchType, std::nullopt, std::nullopt};
}
