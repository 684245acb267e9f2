#pragma once
// How the index reads a query: the cache key, the words and "#tags" of a name search, and the text a
// full-text search hands to FTS5.
#include <QString>
#include <QStringList>

struct ParsedSearchQuery {
    QStringList filenameTerms;
    QStringList hashtags; // without their "#", case as typed
};

namespace SearchQuery {

// Lower-cased, then trimmed of white space and line breaks.
QString normalized(const QString &query);
// Words split at horizontal white space; a word beginning with "#" is a tag without that one "#".
ParsedSearchQuery parse(const QString &query);
// A query quoted at both ends is one FTS5 phrase; otherwise " AND " becomes a blank and the rest is
// FTS5 syntax.
QString prepareFTSQuery(const QString &query);

} // namespace SearchQuery
