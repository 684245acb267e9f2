#pragma once
// Reads one note file into a FileMetadata: attributes, strict UTF-8 text, hash, tags and cleaned text.
// Every function depends on its argument alone, so any worker thread may call them.
#include "index/FileMetadata.h"

#include <QSet>
#include <QString>
#include <optional>

class NoteMetadataExtractor {
public:
    // The text, or the reason it could not be read.
    struct NoteText {
        QString text;
        QString error;
    };

    // Only the start of a larger note is read and indexed, so that one huge file cannot hold up a
    // build or every search that matches it.
    static constexpr qsizetype maxIndexedBytes = 5 * 1024 * 1024;

    // Strict UTF-8: a byte-order mark is dropped, any invalid sequence fails the read. Reads at most
    // maxIndexedBytes, less a sequence the limit cuts.
    static NoteText readNoteText(const QString &path);
    // Absent when the file cannot be read as UTF-8 text; the failure is logged.
    static std::optional<FileMetadata> extractMetadata(const QString &path);

    static QSet<QString> extractFrontmatterTags(const QString &content);
    static QSet<QString> extractContentTags(const QString &content);
    // Equal texts give equal hashes, in every run of this build of the program.
    static QString calculateHash(const QString &content);

private:
    static void addTag(QSet<QString> &tags, const QString &tag);
};
