#pragma once
// The figures every index search returns beside its results.
#include <QLoggingCategory>
#include <QString>

struct SearchMetrics {
    double executionTime = 0.0; // seconds
    int filesScanned = 0;
    bool cacheHit = false;
    int resultCount = 0;

    QString logLine() const;
    void log(const QLoggingCategory &category) const;
};
