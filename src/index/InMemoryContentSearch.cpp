/*
 * Filters the notes in parallel for those that hold the query's words, has NameSearch pick and
 * order the newest, and only then cuts a snippet for each note that is left. The filter and the
 * snippet split the query through the same termsOf(), but the filter wants every word while the
 * snippet is content with one. Lengths are counted in grapheme clusters, so an accented letter
 * written as two code points counts once.
 */
#include "index/InMemoryContentSearch.h"

#include "common/TextTrim.h"
#include "index/NameSearch.h"

#include <QTextBoundaryFinder>
#include <QtConcurrent/QtConcurrentFilter>
#include <algorithm>

namespace {

const qsizetype shortestSentence = 11;
const qsizetype snippetLength = 200;

// Only the space character separates words, and runs of spaces give no empty term: "Foo  Bar"
// becomes "foo" and "bar". An empty query gives no terms.
QStringList termsOf(const QString &query)
{
    return query.toLower().split(u' ', Qt::SkipEmptyParts);
}

// The text's first characters as the user sees them (grapheme clusters), "..." when cut.
QString firstCharacters(const QString &text, qsizetype count)
{
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    while (seen < count && boundaries.toNextBoundary() >= 0)
        ++seen;
    // The finder's position is -1 once it has run past the end, and equals the size when the text
    // has exactly count clusters; neither case is cut. With a count of 200, a text of 201 clusters
    // keeps 200 and gains the dots.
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

QList<IndexSearchResult> InMemoryContentSearch::search(const QHash<QString, FileMetadata> &notes, const QString &query)
{
    const QStringList terms = termsOf(query);
    // The candidates point into the caller's hash, which must therefore stay unchanged until the
    // results are built.
    QList<const FileMetadata *> candidates;
    candidates.reserve(notes.size());
    for (const FileMetadata &note : notes)
        candidates.append(&note);
    // Lower-casing every note's text is the whole cost of this search: spread it over the cores.
    QList<const FileMetadata *> matches
        = QtConcurrent::blockingFiltered(candidates, [&terms](const FileMetadata *note) {
              const QString content = note->cleanedContent.toLower();
              const QString title = note->title.toLower();
              // Each word may be found in either place, so one can match the title and another the
              // text. Without terms, all_of is true and every note matches.
              return std::all_of(terms.cbegin(), terms.cend(),
                  [&](const QString &term) { return content.contains(term) || title.contains(term); });
          });
    QList<IndexSearchResult> results;
    for (const FileMetadata *note : NameSearch::newest(std::move(matches))) {
        IndexSearchResult result = NameSearch::resultFor(*note, MatchType::content);
        result.snippet = createSimpleSnippet(note->cleanedContent, query);
        results.append(std::move(result));
    }
    return results;
}

QString InMemoryContentSearch::createSimpleSnippet(const QString &content, const QString &query)
{
    const QStringList terms = termsOf(query);
    // Any full stop ends a sentence here, so "version 3.14" is split inside the number.
    for (const QString &sentence : content.split(u'.')) {
        const QString lowered = sentence.toLower();
        if (std::none_of(terms.cbegin(), terms.cend(), [&](const QString &term) { return lowered.contains(term); }))
            continue;
        const QString trimmed = TextTrim::trimmedBlanksAndLineBreaks(sentence);
        // Counted after trimming, so blanks cannot lift a fragment over the limit; 10 characters
        // are too few, 11 are enough.
        if (characterCount(trimmed) < shortestSentence)
            continue;
        return firstCharacters(trimmed, snippetLength);
    }
    // Reached when the words occur only in the title, when the sentences holding them are too
    // short, or when the query has no terms.
    return firstCharacters(TextTrim::trimmedBlanksAndLineBreaks(content), snippetLength);
}
