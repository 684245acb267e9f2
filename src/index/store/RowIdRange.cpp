/*
 * Cuts a span of rowids into adjoining ranges, then opens the two outer ends.
 */
#include "index/store/RowIdRange.h"

QList<RowIdRange> RowIdRange::split(qint64 low, qint64 high, int count)
{
    // Rounded up to stay within count: 1 to 10 in 4 parts gives width 3 and starts 1, 4, 7, 10.
    const qint64 width = (high - low) / count + 1;
    QList<RowIdRange> ranges;
    for (qint64 start = low; start <= high; start += width)
        ranges.append({start, start + width - 1});
    ranges.first().low = RowIdRange().low;
    ranges.last().high = RowIdRange().high;
    return ranges;
}
