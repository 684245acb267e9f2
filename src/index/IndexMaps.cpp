/*
 * Keeps the tag sets, the notes and their optional cleaned texts in step. To re-index a note,
 * removeFromTags() comes first, while the old tags are still known, and addToIndex() then replaces
 * the entry. Changes to notes or tags raise the version; signatures and texts filled in later do
 * not. The search cache is emptied by clear() and clearSearchCache(), not by adding or removing a
 * note.
 */
#include "index/IndexMaps.h"

#include <algorithm>

void IndexMaps::addToIndex(const FileMetadata &metadata)
{
    ++m_version;
    IndexedNote note;
    note.url = metadata.url;
    note.title = metadata.title;
    // Without a slash lastIndexOf() gives -1, so mid(0) takes the whole string; "/v/Ab.md" becomes
    // "ab.md".
    note.loweredFileName = QStringView(metadata.url).mid(metadata.url.lastIndexOf(u'/') + 1).toString().toLower();
    note.modificationDate = metadata.modificationDate;
    note.fileSize = metadata.fileSize;
    note.contentHash = metadata.contentHash;
    note.statSignature = metadata.statSignature;
    note.tags = internedTags(metadata.allTags(), metadata.url);
    m_fileMetadata.insert(metadata.url, std::move(note));
    if (m_keepsCleanedContent)
        m_cleanedContents.insert(metadata.url, metadata.cleanedContent);
}

// Each tag's text once for the whole vault, whatever the number of notes that carry it.
QStringList IndexMaps::internedTags(const QSet<QString> &tags, const QString &path)
{
    QStringList interned;
    interned.reserve(tags.size());
    for (const QString &tag : tags) {
        auto files = m_tagToFiles.find(tag);
        if (files == m_tagToFiles.end())
            files = m_tagToFiles.insert(tag, {});
        files->insert(path);
        // Takes the key held by the map, not the caller's tag: QString shares its data implicitly,
        // so notes with the same tag share one buffer.
        interned.append(files.key());
    }
    std::sort(interned.begin(), interned.end());
    return interned;
}

void IndexMaps::removeFromTags(const QString &path)
{
    const auto note = m_fileMetadata.find(path);
    if (note == m_fileMetadata.end())
        return;
    ++m_version;
    for (const QString &tag : std::as_const(note->tags)) {
        const auto files = m_tagToFiles.find(tag);
        if (files == m_tagToFiles.end())
            continue;
        files->remove(path);
        // Erasing here keeps the rule that no tag maps to an empty set.
        if (files->isEmpty())
            m_tagToFiles.erase(files);
    }
    // The note itself stays, without tags, so that a second call finds nothing left to undo.
    note->tags.clear();
}

void IndexMaps::removeFile(const QString &path)
{
    // Must run before the note is removed, since it reads the tags to leave from the note's own
    // entry.
    removeFromTags(path);
    if (m_fileMetadata.remove(path))
        ++m_version;
    m_cleanedContents.remove(path);
}

void IndexMaps::confirmSignature(const QString &path, const StatSignature &signature)
{
    const auto note = m_fileMetadata.find(path);
    if (note != m_fileMetadata.end())
        note->statSignature = signature;
}

void IndexMaps::keepCleanedContent(const QString &path, const QString &contentHash, const QString &cleanedContent)
{
    const auto note = m_fileMetadata.constFind(path);
    // The hash check turns away a text that belongs to another version of the note than the one
    // held now.
    if (m_keepsCleanedContent && note != m_fileMetadata.cend() && note->contentHash == contentHash)
        m_cleanedContents.insert(path, cleanedContent);
}

void IndexMaps::keepStoredContents(const QHash<QString, QString> &stored)
{
    if (!m_keepsCleanedContent)
        return;
    for (auto text = stored.cbegin(); text != stored.cend(); ++text) {
        // A text already held is never replaced by the stored one, and texts of notes unknown here
        // are ignored.
        if (m_fileMetadata.contains(text.key()) && !m_cleanedContents.contains(text.key()))
            m_cleanedContents.insert(text.key(), text.value());
    }
}

void IndexMaps::clear()
{
    ++m_version;
    m_tagToFiles.clear();
    m_fileMetadata.clear();
    m_cleanedContents.clear();
    m_searchCache.clear();
}

void IndexMaps::setKeepsCleanedContent(bool keeps)
{
    m_keepsCleanedContent = keeps;
    // Turning this on again brings no texts back; they return through the two keep methods or when
    // notes are added.
    if (!keeps)
        m_cleanedContents = {};
}
