#pragma once
// What the maps keep of one indexed note: what the name and tag searches and change detection need.
// Its size does not grow with the note's text, which lives in the store.
#include "index/scan/StatSignature.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

struct IndexedNote {
    QString url; // the note's absolute path as the folder listing gave it; the key of the maps
    QString title;
    // The file name with its extension, lower-cased once for the name search.
    QString loweredFileName;
    QDateTime modificationDate;
    qint64 fileSize = 0;
    QString contentHash;
    // What stat(2) said just before the text was read.
    StatSignature statSignature;
    // Front-matter and inline tags together, sorted; each shares its text with the tag maps' key.
    QStringList tags;
};
