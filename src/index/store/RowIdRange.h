#pragma once
// A span of rowids for a pass over the store split across threads; the default span holds every rowid.
#include <QList>
#include <QtGlobal>
#include <limits>

struct RowIdRange {
    qint64 low = std::numeric_limits<qint64>::min();
    qint64 high = std::numeric_limits<qint64>::max();

    // [low, high] cut into at most count ranges of equal width, open at both ends, so that together
    // they hold every rowid, also those written since low and high were read.
    static QList<RowIdRange> split(qint64 low, qint64 high, int count);
};
