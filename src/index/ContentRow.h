#pragma once
// How one note becomes the ten bound parameters of its content_index row.
#include "index/FileMetadata.h"

#include <QSet>
#include <QString>

class SqliteStatement;

namespace ContentRow {

// The tags as a compact JSON array of strings, sorted; "[]" for a note without tags.
QString tagsJson(const QSet<QString> &tags);
void bind(SqliteStatement &statement, const FileMetadata &metadata);

} // namespace ContentRow
