#include "index/IndexMaps.h"

void IndexMaps::addToIndex(const FileMetadata &metadata)
{
    const QSet<QString> tags = metadata.allTags();
    m_fileToTags.insert(metadata.url, tags);
    for (const QString &tag : tags)
        m_tagToFiles[tag].insert(metadata.url);
    FileMetadata &stored = *m_fileMetadata.insert(metadata.url, metadata);
    stored.loweredFileName = QStringView(metadata.url).mid(metadata.url.lastIndexOf(u'/') + 1).toString().toLower();
}

void IndexMaps::removeFromTags(const QString &path)
{
    const auto tags = m_fileToTags.constFind(path);
    if (tags == m_fileToTags.cend())
        return;
    for (const QString &tag : *tags) {
        const auto files = m_tagToFiles.find(tag);
        if (files == m_tagToFiles.end())
            continue;
        files->remove(path);
        if (files->isEmpty())
            m_tagToFiles.erase(files);
    }
}

void IndexMaps::removeFile(const QString &path)
{
    removeFromTags(path);
    m_fileToTags.remove(path);
    m_fileMetadata.remove(path);
}

void IndexMaps::confirmSignature(const QString &path, const StatSignature &signature)
{
    const auto metadata = m_fileMetadata.find(path);
    if (metadata != m_fileMetadata.end())
        metadata->statSignature = signature;
}

void IndexMaps::clear()
{
    m_tagToFiles.clear();
    m_fileToTags.clear();
    m_fileMetadata.clear();
    m_searchCache.clear();
}
