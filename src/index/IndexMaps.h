#pragma once
// The in-memory index: tags to notes and back, every note's metadata, and the cache of name and tag
// searches. Keys are note paths as the folder listing gave them; tags are lower-case.
// Between operations fileMetadata and fileToTags share one key set, and no tag maps to an empty set.
#include "index/CachedSearchResult.h"
#include "index/FileMetadata.h"

#include <QHash>
#include <QSet>
#include <QString>

class IndexMaps {
public:
    // Adds and never removes: a note re-indexed after an edit must first leave its old tags.
    void addToIndex(const FileMetadata &metadata);
    // Takes the note out of the sets of its tags; a tag left without notes goes.
    void removeFromTags(const QString &path);
    // Takes the note out of every map.
    void removeFile(const QString &path);
    // Records the stat(2) signature of a note read again and found unchanged.
    void confirmSignature(const QString &path, const StatSignature &signature);
    void clear();

    void cacheSearch(const CachedSearchResult &entry) { m_searchCache.insert(entry.query, entry); }
    void clearSearchCache() { m_searchCache.clear(); }

    const QHash<QString, QSet<QString>> &tagToFiles() const { return m_tagToFiles; }
    const QHash<QString, QSet<QString>> &fileToTags() const { return m_fileToTags; }
    const QHash<QString, FileMetadata> &fileMetadata() const { return m_fileMetadata; }
    const QHash<QString, CachedSearchResult> &searchCache() const { return m_searchCache; }

private:
    QHash<QString, QSet<QString>> m_tagToFiles;
    QHash<QString, QSet<QString>> m_fileToTags;
    QHash<QString, FileMetadata> m_fileMetadata;
    QHash<QString, CachedSearchResult> m_searchCache;
};
