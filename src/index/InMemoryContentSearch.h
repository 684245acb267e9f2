#pragma once
// The word search over the notes' cleaned texts and titles held in memory, which answers when the store
// cannot: every word of the query in the text or the title, newest first, at most 50, with a plain
// sentence as snippet. Pure: any worker may run it on a copy of the metadata map.
#include "index/FileMetadata.h"
#include "index/IndexSearchResult.h"

#include <QHash>
#include <QList>
#include <QString>

class InMemoryContentSearch {
public:
    static QList<IndexSearchResult> search(const QHash<QString, FileMetadata> &notes, const QString &query);
    // The first sentence of at least 11 characters that holds a word of the query, else the text's
    // start; at most 200 characters, then "..." when cut.
    static QString createSimpleSnippet(const QString &content, const QString &query);
};
