#pragma once
// The in-memory index: tags to notes and back, what the index keeps of every note, and the cache of
// name and tag searches. Keys are note paths as the folder listing gave them; tags are lower-case.
// Between operations a note is in tagToFiles of exactly its own tags, and no tag maps to an empty set.
// The notes' cleaned texts are kept here only when asked to, for an index without a database.
#include "index/FileMetadata.h"
#include "index/IndexedNote.h"
#include "index/search/CachedSearchResult.h"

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

    // Off: the texts held so far go, and notes added later keep none.
    void setKeepsCleanedContent(bool keeps);
    bool keepsCleanedContent() const { return m_keepsCleanedContent; }
    // Holds the text of a note added without one, while the maps keep texts and the note is still the
    // version with that content hash.
    void keepCleanedContent(const QString &path, const QString &contentHash, const QString &cleanedContent);
    // Holds the stored texts of the notes that have none here yet, while the maps keep texts.
    void keepStoredContents(const QHash<QString, QString> &stored);

    void cacheSearch(const CachedSearchResult &entry) { m_searchCache.insert(entry.query, entry); }
    void clearSearchCache() { m_searchCache.clear(); }

    const QHash<QString, QSet<QString>> &tagToFiles() const { return m_tagToFiles; }
    const QHash<QString, IndexedNote> &fileMetadata() const { return m_fileMetadata; }
    // Path to cleaned text; empty unless the maps keep the texts.
    const QHash<QString, QString> &cleanedContents() const { return m_cleanedContents; }
    const QHash<QString, CachedSearchResult> &searchCache() const { return m_searchCache; }
    // Raised by every change of the notes or their tags.
    quint64 version() const { return m_version; }

private:
    QStringList internedTags(const QSet<QString> &tags, const QString &path);

    QHash<QString, QSet<QString>> m_tagToFiles;
    QHash<QString, IndexedNote> m_fileMetadata;
    QHash<QString, QString> m_cleanedContents;
    bool m_keepsCleanedContent = true;
    QHash<QString, CachedSearchResult> m_searchCache;
    quint64 m_version = 0;
};
