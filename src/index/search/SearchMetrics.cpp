/*
 * Formats the figures of a search as one line and logs it at info level.
 */
#include "index/search/SearchMetrics.h"

QString SearchMetrics::logLine() const
{
    // The time is held in seconds: 0.0125 is written as 12.50ms.
    return QStringLiteral("Search completed: %1ms, %2 files scanned, cache hit: %3, %4 results")
        .arg(QString::asprintf("%.2f", executionTime * 1000.0))
        .arg(filesScanned)
        .arg(cacheHit ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(resultCount);
}

void SearchMetrics::log(const QLoggingCategory &category) const
{
    qCInfo(category).noquote() << logLine();
}
