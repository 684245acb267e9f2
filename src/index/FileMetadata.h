#pragma once
// Everything the index knows of one note, as read from its file.
#include "index/StatSignature.h"

#include <QDateTime>
#include <QSet>
#include <QString>

struct FileMetadata {
    QString url; // the note's absolute path as the folder listing gave it; the key of the maps
    QDateTime modificationDate;
    qint64 fileSize = 0;
    QString contentHash;
    QSet<QString> frontmatterTags;
    QSet<QString> contentTags;
    QString title;
    QDateTime indexedDate;
    // The whole text as read; emptied once the note's row is written, so raw texts do not pile up in memory.
    QString fullContent;
    QString cleanedContent;
    int wordCount = 0;
    // What stat(2) said just before the text was read.
    StatSignature statSignature;
    // The file name with its extension, lower-cased once by the maps for the name search.
    QString loweredFileName;

    QSet<QString> allTags() const { return frontmatterTags + contentTags; }
};
