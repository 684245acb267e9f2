#include "index/search/NameListCache.h"

#include <QMutexLocker>

std::shared_ptr<const NameList> NameListCache::listFor(quint64 version, const QHash<QString, IndexedNote> &notes)
{
    QMutexLocker lock(&m_mutex);
    if (m_list && m_version == version)
        return m_list;
    std::shared_ptr<const NameList> list = NameList::of(notes);
    // A search of an older state, begun before the change, keeps the newer list for the others.
    if (!m_list || version > m_version) {
        m_list = list;
        m_version = version;
    }
    return list;
}
