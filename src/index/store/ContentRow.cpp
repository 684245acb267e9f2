/*
 * Turns a note's metadata into the values of its content_index row in two steps: encode() converts
 * texts, tags and times into bytes and integers that the row owns, and bind() hands them to a
 * statement by position. Those positions must match ?1 to ?13 of
 * IndexSchema::saveContentStatement, so a new column means changing both. Single saves and full
 * builds share this path.
 */
#include "index/store/ContentRow.h"

#include "index/store/SqliteConnection.h"
#include "index/text/FileNameCodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <algorithm>

namespace {

QByteArray tagsJson(const QSet<QString> &tags)
{
    QStringList list(tags.cbegin(), tags.cend());
    // A QSet has no fixed order; sorting makes equal sets of tags give equal bytes.
    std::sort(list.begin(), list.end());
    return QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact);
}

} // namespace

namespace ContentRow {

Encoded encode(const FileMetadata &metadata)
{
    Encoded row;
    row.path = FileNameCodec::encode(metadata.url);
    row.title = metadata.title.toUtf8();
    row.cleanedContent = metadata.cleanedContent.toUtf8();
    row.tagsJson = tagsJson(metadata.allTags());
    // Whole seconds since 1970, truncated toward zero.
    row.modificationDate = metadata.modificationDate.toMSecsSinceEpoch() / 1000;
    row.fileSize = metadata.fileSize;
    row.contentHash = metadata.contentHash.toUtf8();
    row.wordCount = metadata.wordCount;
    row.indexedDate = metadata.indexedDate.toMSecsSinceEpoch() / 1000;
    row.signature = metadata.statSignature;
    return row;
}

void bind(SqliteStatement &statement, const Encoded &row)
{
    statement.bindUtf8(1, row.path);
    statement.bindUtf8(2, row.title);
    statement.bindUtf8(3, row.tagsJson);
    statement.bindInt64(4, row.modificationDate);
    statement.bindInt64(5, row.fileSize);
    statement.bindUtf8(6, row.contentHash);
    statement.bindInt(7, row.wordCount);
    statement.bindInt64(8, row.indexedDate);
    if (row.signature.trusted) {
        statement.bindInt64(9, row.signature.modificationNs);
        statement.bindInt64(10, row.signature.changeNs);
        statement.bindInt64(11, qint64(row.signature.inode));
        statement.bindInt64(12, qint64(row.signature.device));
    } else {
        // ContentRebuild reuses one statement, and SQLite keeps bindings across a reset: without
        // these nulls the previous row's signature would be stored.
        for (int index = 9; index <= 12; ++index)
            statement.bindNull(index);
    }
    statement.bindUtf8(13, row.cleanedContent);
}

} // namespace ContentRow
