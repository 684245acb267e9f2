/*
 * Walks the tree once and keeps the best notes so far in a heap bounded by the requested count,
 * however large the folder is. The heap gives up its worst entry first, which is why the result is
 * filled from its end.
 */
#include "RecentNotesCollector.h"

#include <QDirIterator>
#include <queue>
#include <vector>

namespace {

struct Candidate {
    qint64 modified;
    qint64 walkOrder;
    QString path;
};

// The order of the result list: newer first, then earlier in the walk.
bool listedBefore(const Candidate &a, const Candidate &b)
{
    return a.modified != b.modified ? a.modified > b.modified : a.walkOrder < b.walkOrder;
}

} // namespace

QList<NoteSearchResult> RecentNotesCollector::collect(const QString &rootPath, int count)
{
    if (count < 1)
        return {};
    // Only the newest count entries are kept while walking; the top is the one listed last.
    std::priority_queue<Candidate, std::vector<Candidate>, decltype(&listedBefore)> kept(&listedBefore);
    qint64 walkOrder = 0;
    QDirIterator walk(rootPath, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        walk.next();
        const QFileInfo entry = walk.fileInfo();
        if (entry.suffix() != QLatin1String("md"))
            continue;
        const QDateTime modified = entry.lastModified();
        if (!modified.isValid())
            continue;
        // The counter breaks ties between equal times, since a heap keeps no order among equals.
        Candidate candidate {modified.toMSecsSinceEpoch(), walkOrder++, entry.absoluteFilePath()};
        if (qsizetype(kept.size()) < count) {
            kept.push(std::move(candidate));
        } else if (listedBefore(candidate, kept.top())) {
            // With a count of 2 and times 5 and 9 kept, a note of time 7 replaces the 5; a later
            // one of time 5 is dropped.
            kept.pop();
            kept.push(std::move(candidate));
        }
    }

    QList<NoteSearchResult> notes(qsizetype(kept.size()));
    for (qsizetype i = notes.size() - 1; i >= 0; --i) {
        notes[i] = NoteSearchResult::forNote(kept.top().path);
        kept.pop();
    }
    return notes;
}
