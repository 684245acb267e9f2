/*
 * Turns a typed query into the forms the searches work with.
 */
#include "index/search/SearchQuery.h"

namespace {

bool isHorizontalSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

namespace SearchQuery {

QString normalized(const QString &query)
{
    return query.toLower().trimmed();
}

ParsedSearchQuery parse(const QString &query)
{
    ParsedSearchQuery parsed;
    qsizetype start = 0;
    // The extra step at the end of the text closes the last word like the others.
    for (qsizetype i = 0; i <= query.size(); ++i) {
        if (i < query.size() && !isHorizontalSpace(query.at(i)))
            continue;
        const QString word = query.mid(start, i - start);
        start = i + 1;
        if (word.startsWith(u'#')) {
            // A lone "#" is dropped, while "##a" gives the tag "#a".
            if (word.size() > 1)
                parsed.hashtags.append(word.mid(1));
        } else if (!word.isEmpty()) {
            parsed.filenameTerms.append(word);
        }
    }
    return parsed;
}

QString prepareFTSQuery(const QString &query)
{
    if (query.startsWith(u'"') && query.endsWith(u'"'))
        return query;
    // FTS5 joins words side by side with an implicit AND, so "x AND y" may become "x y".
    return QString(query).replace(QLatin1String(" AND "), QLatin1String(" "));
}

} // namespace SearchQuery
