#pragma once
// The NameList of the maps' latest state, shared by the searches that read it: the first worker that
// needs a newer state builds it, and the others wait for it. Safe from any thread.
#include "index/search/NameList.h"

#include <QMutex>

class NameListCache {
public:
    // The list for the maps at version, built from notes unless it is at hand.
    std::shared_ptr<const NameList> listFor(quint64 version, const QHash<QString, IndexedNote> &notes);

private:
    QMutex m_mutex;
    quint64 m_version = 0;
    std::shared_ptr<const NameList> m_list;
};
