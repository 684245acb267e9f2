/*
 * Turns a note's metadata into the values of one database row: bind() fills parameters 1 to 10 and
 * calls tagsJson() for the fifth.
 */
#include "index/ContentRow.h"

#include "index/SqliteConnection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <algorithm>

namespace ContentRow {

QString tagsJson(const QSet<QString> &tags)
{
    // A QSet has no fixed iteration order; sorting makes equal sets give equal text, so b and a
    // come out as ["a","b"].
    QStringList list(tags.cbegin(), tags.cend());
    std::sort(list.begin(), list.end());
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact));
}

void bind(SqliteStatement &statement, const FileMetadata &metadata)
{
    // These numbers must keep matching the placeholders of the statement passed in.
    statement.bindText(1, metadata.url);
    statement.bindText(2, metadata.title);
    statement.bindText(3, metadata.fullContent);
    statement.bindText(4, metadata.cleanedContent);
    statement.bindText(5, tagsJson(metadata.allTags()));
    // Whole seconds since 1970, truncated toward zero.
    statement.bindInt64(6, metadata.modificationDate.toMSecsSinceEpoch() / 1000);
    statement.bindInt64(7, metadata.fileSize);
    statement.bindText(8, metadata.contentHash);
    statement.bindInt(9, metadata.wordCount);
    statement.bindInt64(10, metadata.indexedDate.toMSecsSinceEpoch() / 1000);
}

} // namespace ContentRow
