#pragma once
// Finds the most recently modified notes (".md", case-sensitive) below a folder, skipping
// hidden entries and never entering hidden folders.
#include "models/NoteSearchResult.h"

#include <QList>
#include <QString>

class RecentNotesCollector {
public:
    // Up to count notes, newest first; notes modified at the same moment keep the walk's
    // order. A folder that cannot be walked gives fewer notes or none.
    static QList<NoteSearchResult> collect(const QString &rootPath, int count);
};
