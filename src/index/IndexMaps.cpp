#include "index/IndexMaps.h"

void IndexMaps::addToIndex(const FileMetadata &metadata)
{
    const QSet<QString> tags = metadata.allTags();
    m_fileToTags.insert(metadata.url, tags);
    for (const QString &tag : tags)
        m_tagToFiles[tag].insert(metadata.url);
    m_fileMetadata.insert(metadata.url, metadata);
}

void IndexMaps::clear()
{
    m_tagToFiles.clear();
    m_fileToTags.clear();
    m_fileMetadata.clear();
    m_searchCache.clear();
}
