#pragma once
// Everything the index reads of one note from its file. The maps keep only an IndexedNote of it; its
// texts go to the store.
#include "index/scan/StatSignature.h"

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
    // The whole text as read.
    QString fullContent;
    QString cleanedContent;
    int wordCount = 0;
    // What stat(2) said just before the text was read.
    StatSignature statSignature;

    QSet<QString> allTags() const { return frontmatterTags + contentTags; }
};
