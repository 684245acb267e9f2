#pragma once
// The word search over the notes' cleaned texts and titles, which answers when the full-text table
// cannot: every word of the query in the text or the title, newest first, at most 50, with a plain
// sentence as snippet. The texts come from memory for an index without a database, else from the
// store in one streaming pass. Pure: any worker may run it on a copy of the maps, filtering on the
// given pool.
#include "index/IndexedNote.h"
#include "index/search/IndexSearchResult.h"

#include <QHash>
#include <QList>
#include <QString>
#include <atomic>

class QThreadPool;
class SearchConnectionPool;

class InMemoryContentSearch {
public:
    // Over texts held in memory, path to cleaned text; a note without one is matched by its title.
    static QList<IndexSearchResult> search(const QHash<QString, IndexedNote> &notes,
        const QHash<QString, QString> &cleanedContents, const QString &query, QThreadPool &pool);
    // Over the texts of the store's rows; nothing when the store cannot be read, or once stopping is set.
    static QList<IndexSearchResult> searchStored(const QHash<QString, IndexedNote> &notes,
        SearchConnectionPool &connections, const QString &query, QThreadPool &pool,
        const std::atomic_bool *stopping = nullptr);
    // The first sentence of at least 11 characters that holds a word of the query, else the text's
    // start; at most 200 characters, then "..." when cut.
    static QString createSimpleSnippet(const QString &content, const QString &query);
};
