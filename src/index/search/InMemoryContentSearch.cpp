#include "index/search/InMemoryContentSearch.h"

#include "common/TextTrim.h"
#include "index/TaskTurns.h"
#include "index/search/LoweredTermMatcher.h"
#include "index/search/NameSearch.h"
#include "index/store/CleanedTextReader.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <optional>

namespace {

const qsizetype shortestSentence = 11;
// Notes filtered by one task, so that another search's statements run between two of them.
const qsizetype notesPerTask = 256;
const qsizetype snippetLength = 200;

QStringList termsOf(const QString &query)
{
    return query.toLower().split(u' ', Qt::SkipEmptyParts);
}

// Every term in the lower-cased text or title. Lower-casing the text is the whole cost of the search,
// so it is left out when the title holds every term, and done in place when the text is not shared.
bool holdsEveryTerm(QString content, const QString &title, const QStringList &terms)
{
    const QString loweredTitle = title.toLower();
    std::optional<QString> loweredContent;
    for (const QString &term : terms) {
        if (loweredTitle.contains(term))
            continue;
        if (!loweredContent)
            loweredContent = std::move(content).toLower();
        if (!loweredContent->contains(term))
            return false;
    }
    return true;
}

// The kept notes as results, each with its snippet.
template<typename TextOf>
QList<IndexSearchResult> resultsFor(const QList<const IndexedNote *> &kept, const QString &query, const TextOf &textOf)
{
    QList<IndexSearchResult> results;
    for (const IndexedNote *note : kept) {
        IndexSearchResult result = NameSearch::resultFor(*note, MatchType::content);
        result.snippet = InMemoryContentSearch::createSimpleSnippet(textOf(note->url), query);
        results.append(std::move(result));
    }
    return results;
}

// The text's first characters as the user sees them (grapheme clusters), "..." when cut.
QString firstCharacters(const QString &text, qsizetype count)
{
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    while (seen < count && boundaries.toNextBoundary() >= 0)
        ++seen;
    if (boundaries.position() < 0 || boundaries.position() >= text.size())
        return text;
    return text.left(boundaries.position()) + QLatin1String("...");
}

qsizetype characterCount(const QString &text)
{
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (boundaries.toNextBoundary() >= 0)
        ++count;
    return count;
}

} // namespace

QList<IndexSearchResult> InMemoryContentSearch::search(const QHash<QString, IndexedNote> &notes,
    const QHash<QString, QString> &cleanedContents, const QString &query, QThreadPool &pool)
{
    const QStringList terms = termsOf(query);
    QList<const IndexedNote *> candidates;
    candidates.reserve(notes.size());
    for (const IndexedNote &note : notes)
        candidates.append(&note);
    // Spread over the cores: every note's text is lower-cased.
    const QList<QList<const IndexedNote *>> parts = TaskTurns::mapped<QList<const IndexedNote *>>(
        pool, (candidates.size() + notesPerTask - 1) / notesPerTask, [&](qsizetype part) {
            QList<const IndexedNote *> kept;
            const qsizetype end = std::min(candidates.size(), (part + 1) * notesPerTask);
            for (qsizetype index = part * notesPerTask; index < end; ++index) {
                if (holdsEveryTerm(
                        cleanedContents.value(candidates.at(index)->url), candidates.at(index)->title, terms))
                    kept.append(candidates.at(index));
            }
            return kept;
        });
    QList<const IndexedNote *> matches;
    for (const QList<const IndexedNote *> &part : parts)
        matches.append(part);
    return resultsFor(NameSearch::newest(std::move(matches)), query,
        [&cleanedContents](const QString &path) { return cleanedContents.value(path); });
}

QList<IndexSearchResult> InMemoryContentSearch::searchStored(const QHash<QString, IndexedNote> &notes,
    SearchConnectionPool &connections, const QString &query, QThreadPool &pool, const std::atomic_bool *stopping)
{
    const LoweredTermMatcher matcher(termsOf(query));
    const std::optional<QSet<QString>> accepted = CleanedTextReader::acceptedPaths(
        connections, pool,
        [&matcher](QByteArrayView cleanedContent, QByteArrayView title) {
            return matcher.holdsEveryTerm(cleanedContent, title);
        },
        stopping);
    if (!accepted)
        return {};
    // In the map's order, as the search over memory takes them, so that equal dates rank alike. A row
    // whose note the maps no longer hold (a removal not yet written) is no result.
    QList<const IndexedNote *> matches;
    for (const IndexedNote &note : notes) {
        if (accepted->contains(note.url))
            matches.append(&note);
    }
    const QList<const IndexedNote *> kept = NameSearch::newest(std::move(matches));
    // Only the kept notes' texts are read again, for their snippets: the matches may be every note.
    QStringList keptPaths;
    for (const IndexedNote *note : kept)
        keptPaths.append(note->url);
    const QHash<QString, QString> texts = CleanedTextReader::textsOf(connections, keptPaths);
    return resultsFor(kept, query, [&texts](const QString &path) { return texts.value(path); });
}

QString InMemoryContentSearch::createSimpleSnippet(const QString &content, const QString &query)
{
    const QStringList terms = termsOf(query);
    for (const QString &sentence : content.split(u'.')) {
        const QString lowered = sentence.toLower();
        if (std::none_of(terms.cbegin(), terms.cend(), [&](const QString &term) { return lowered.contains(term); }))
            continue;
        const QString trimmed = TextTrim::trimmedBlanksAndLineBreaks(sentence);
        if (characterCount(trimmed) < shortestSentence)
            continue;
        return firstCharacters(trimmed, snippetLength);
    }
    return firstCharacters(TextTrim::trimmedBlanksAndLineBreaks(content), snippetLength);
}
