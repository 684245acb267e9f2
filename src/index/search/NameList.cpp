/*
 * Packs the lower-cased names of all notes into one text and answers name and tag lookups with
 * indexes into the note list. A tag lookup intersects the index lists of its tags; a name lookup
 * scans the packed text, in several parts on the pool when there are many notes. Both count on the
 * indexes having been appended in rising order while the list was built.
 */
#include "index/search/NameList.h"

#include "index/TaskTurns.h"

#include <QStringMatcher>
#include <QThreadPool>
#include <algorithm>

namespace {

// Below this many notes one thread searches the names faster than several could be woken.
const qsizetype notesPerPart = 25'000;
const int mostParts = 8;

const QChar separator(u'\0');

} // namespace

std::shared_ptr<const NameList> NameList::of(const QHash<QString, IndexedNote> &notes)
{
    auto list = std::make_shared<NameList>();
    list->m_notes.reserve(notes.size());
    list->m_starts.reserve(notes.size() + 1);
    // The lengths are summed in a first pass so that the packed text is allocated once.
    qsizetype length = 0;
    for (const IndexedNote &note : notes)
        length += note.loweredFileName.size() + 1;
    list->m_names.reserve(length);
    for (const IndexedNote &note : notes) {
        const qsizetype index = list->m_notes.size();
        list->m_starts.append(list->m_names.size());
        list->m_names.append(note.loweredFileName);
        list->m_names.append(separator);
        for (const QString &tag : note.tags)
            list->m_notesOfTag[tag].append(index);
        list->m_notes.append(note);
    }
    // The closing entry lets the last name be measured like the others: "ab" and "cde" give a text
    // of 7 characters and the starts 0, 3, 7.
    list->m_starts.append(list->m_names.size());
    return list;
}

QList<qsizetype> NameList::carryingEvery(const QStringList &tags) const
{
    if (tags.isEmpty())
        return {};
    QList<qsizetype> carrying = m_notesOfTag.value(tags.first());
    for (qsizetype i = 1; i < tags.size() && !carrying.isEmpty(); ++i) {
        const QList<qsizetype> others = m_notesOfTag.value(tags.at(i));
        QList<qsizetype> both;
        // Both inputs must be sorted, which holds because notes were appended to each tag by
        // rising index. The output is sorted too and can serve as input of the next round. An
        // unknown tag gives an empty list and ends the loop.
        std::set_intersection(
            carrying.cbegin(), carrying.cend(), others.cbegin(), others.cend(), std::back_inserter(both));
        carrying = std::move(both);
    }
    return carrying;
}

QStringView NameList::nameOf(qsizetype note) const
{
    // The 1 taken off is the NUL: starts 0 and 3 give the two characters of "ab".
    return QStringView(m_names).mid(m_starts.at(note), m_starts.at(note + 1) - m_starts.at(note) - 1);
}

bool NameList::nameHoldsEvery(qsizetype note, const QStringList &terms) const
{
    const QStringView name = nameOf(note);
    // With no terms this is true, so a search by tags alone keeps its candidates.
    return std::all_of(terms.cbegin(), terms.cend(), [name](const QString &term) { return name.contains(term); });
}

QList<qsizetype> NameList::namedWithEvery(const QStringList &terms, QThreadPool &pool) const
{
    // A term with a NUL could match across two names in the packed text. Without terms there would
    // be no longest one to look for.
    if (terms.isEmpty()
        || std::any_of(terms.cbegin(), terms.cend(), [](const QString &term) { return term.contains(separator); }))
        return {};
    const qsizetype count = m_notes.size();
    // With four pool threads, 60,000 notes make 2 parts; 10,000 divide to 0, which is raised to 1
    // and searched on the calling thread.
    const qsizetype parts = std::clamp<qsizetype>(count / notesPerPart, 1, std::min(mostParts, pool.maxThreadCount()));
    if (parts == 1)
        return namedWithEveryIn(terms, 0, count);
    // Neighbouring parts share a bound, so each note falls into exactly one: 100,001 notes in 4
    // parts are cut at 25,000, 50,000 and 75,000.
    const QList<QList<qsizetype>> found = TaskTurns::mapped<QList<qsizetype>>(pool, parts,
        [&](qsizetype part) { return namedWithEveryIn(terms, count * part / parts, count * (part + 1) / parts); });
    QList<qsizetype> named;
    for (const QList<qsizetype> &part : found)
        named.append(part);
    return named;
}

// The longest term is looked for through the packed names, which skips most of them; a name it is
// found in is then tested for the other terms.
QList<qsizetype> NameList::namedWithEveryIn(const QStringList &terms, qsizetype first, qsizetype end) const
{
    const QString &longest = *std::max_element(
        terms.cbegin(), terms.cend(), [](const QString &a, const QString &b) { return a.size() < b.size(); });
    const QStringMatcher matcher(longest);
    const qsizetype stop = m_starts.at(end);
    QList<qsizetype> named;
    qsizetype from = m_starts.at(first);
    while (from < stop) {
        // The view ends at stop, so no match comes from the next part. A match is a position in
        // the whole text; the last start not beyond it tells the note: with starts 0, 3, 7 a match
        // at 4 belongs to note 1.
        const qsizetype at = matcher.indexIn(QStringView(m_names).first(stop), from);
        if (at < 0)
            break;
        // The term holds no NUL, so the match lies inside one name.
        const qsizetype note
            = std::upper_bound(m_starts.cbegin() + first, m_starts.cbegin() + end + 1, at) - m_starts.cbegin() - 1;
        if (nameHoldsEvery(note, terms))
            named.append(note);
        // Going on at the next name keeps a note from being listed twice when the term occurs
        // twice in its name.
        from = m_starts.at(note + 1);
    }
    return named;
}
