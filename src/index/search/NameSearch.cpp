/*
 * Answers a name and tag query from a NameList. Tags, if there are any, pick the candidates and
 * the words then filter them; without tags the words are searched in all the names. The matches
 * are ordered by date and cut to the limit before results are made from them.
 */
#include "index/search/NameSearch.h"

#include <algorithm>
#include <numeric>

NameSearch::Hits NameSearch::search(const NameList &list, const ParsedSearchQuery &query, QThreadPool &pool)
{
    QStringList terms;
    for (const QString &term : query.filenameTerms)
        terms.append(term.toLower());

    Hits hits;
    QList<qsizetype> matches;
    if (!query.hashtags.isEmpty()) {
        QStringList tags;
        for (const QString &tag : query.hashtags)
            tags.append(tag.toLower());
        const QList<qsizetype> candidates = list.carryingEvery(tags);
        hits.filesScanned = int(candidates.size());
        for (const qsizetype note : candidates) {
            if (list.nameHoldsEvery(note, terms))
                matches.append(note);
        }
    } else if (!terms.isEmpty()) {
        // A query with neither tags nor words reaches no branch and ends with no hits.
        hits.filesScanned = int(list.notes().size());
        matches = list.namedWithEvery(terms, pool);
    }
    // These point into the list's own notes, so notes that the limit drops are not copied.
    QList<const IndexedNote *> notes;
    notes.reserve(matches.size());
    for (const qsizetype note : std::as_const(matches))
        notes.append(&list.notes().at(note));
    // A query with both tags and words counts as a tag match.
    const MatchType matchType = query.hashtags.isEmpty() ? MatchType::filename : MatchType::tag;
    for (const IndexedNote *note : newest(std::move(notes)))
        hits.results.append(resultFor(*note, matchType));
    return hits;
}

QList<const IndexedNote *> NameSearch::newest(QList<const IndexedNote *> notes, int limit)
{
    // Sorting only what is kept: a word like "md" matches every note of the vault.
    QList<qsizetype> order(notes.size());
    std::iota(order.begin(), order.end(), 0);
    // The dates are converted once here, not again at each comparison of the sort.
    QList<qint64> dates;
    dates.reserve(notes.size());
    for (const IndexedNote *note : std::as_const(notes))
        dates.append(note->modificationDate.toMSecsSinceEpoch());
    // partial_sort does not keep equal elements in order, so the index breaks ties.
    const auto newer
        = [&dates](qsizetype a, qsizetype b) { return dates.at(a) != dates.at(b) ? dates.at(a) > dates.at(b) : a < b; };
    // Three notes with a limit of 50 keep 3; the sort's middle must not pass the end.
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
