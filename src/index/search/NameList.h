#pragma once
// The notes as the name and tag search reads them, copied from the maps at one moment so that a worker
// can search them while the maps change: every lower-cased file name packed into one text, which is
// searched for a word at once, and the notes of each tag.
#include "index/IndexedNote.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QThreadPool;

class NameList {
public:
    static std::shared_ptr<const NameList> of(const QHash<QString, IndexedNote> &notes);

    // In the maps' order.
    const QList<IndexedNote> &notes() const { return m_notes; }
    // The notes that carry every tag (lower-case), in list order.
    QList<qsizetype> carryingEvery(const QStringList &tags) const;
    // The notes whose name holds every term (lower-case), in list order; the text is searched on pool,
    // which must not be the caller's.
    QList<qsizetype> namedWithEvery(const QStringList &terms, QThreadPool &pool) const;
    bool nameHoldsEvery(qsizetype note, const QStringList &terms) const;

private:
    QStringView nameOf(qsizetype note) const;
    QList<qsizetype> namedWithEveryIn(const QStringList &terms, qsizetype first, qsizetype end) const;

    QList<IndexedNote> m_notes;
    // The names one after another, each followed by a NUL, which no file name holds.
    QString m_names;
    // Where each note's name begins in m_names, then m_names' size.
    QList<qsizetype> m_starts;
    QHash<QString, QList<qsizetype>> m_notesOfTag;
};
