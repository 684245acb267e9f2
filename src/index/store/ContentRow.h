#pragma once
// How one note becomes the bound parameters of its content_index row.
#include "index/FileMetadata.h"

#include <QByteArray>

class SqliteStatement;

namespace ContentRow {

// The row's values as SQLite stores them. Made on a reading worker, so that the one writer only binds.
struct Encoded {
    QByteArray path;
    QByteArray title;
    QByteArray cleanedContent;
    QByteArray tagsJson; // a compact JSON array of strings, sorted; "[]" for a note without tags
    qint64 modificationDate = 0;
    qint64 fileSize = 0;
    QByteArray contentHash;
    int wordCount = 0;
    qint64 indexedDate = 0;
    // The stat(2) signature the note was read with; stored only when trusted, so that a later build
    // keeps the row only while the file is provably the one read.
    StatSignature signature;
};

Encoded encode(const FileMetadata &metadata);
// The texts are bound without a copy: the row must outlive the statement's run.
void bind(SqliteStatement &statement, const Encoded &row);

} // namespace ContentRow
