#pragma once
// One entry of the cache of name and tag searches.
#include "index/search/IndexSearchResult.h"

#include <QDateTime>
#include <QList>

struct CachedSearchResult {
    static constexpr double cacheTimeout = 300.0; // seconds an entry stays valid

    QList<IndexSearchResult> results;
    QDateTime timestamp;
    QString query;

    bool isExpired(const QDateTime &now = QDateTime::currentDateTime()) const
    {
        return double(timestamp.msecsTo(now)) / 1000.0 > cacheTimeout;
    }
};
