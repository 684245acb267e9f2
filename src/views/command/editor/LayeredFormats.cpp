/*
 * Flattens overlapping character formats into the run list a text layout takes. add() stores the
 * clipped ranges in call order; flatten() cuts the text at each stored start and end, merges the
 * layers into the segments between cuts, then joins equal neighbours. Call order matters, because
 * a later merge overwrites the properties it sets.
 */
#include "views/command/editor/LayeredFormats.h"

#include <algorithm>

LayeredFormats::LayeredFormats(qsizetype textLength)
    : m_textLength(textLength)
{
}

void LayeredFormats::add(Utf16Range range, const QTextCharFormat &format)
{
    if (!range.isFound() || range.location < 0)
        return;
    const qsizetype start = std::min(range.location, m_textLength);
    const qsizetype end = std::min(start + std::max<qsizetype>(range.length, 0), m_textLength);
    if (start < end)
        m_layers.append({start, end, format});
}

QList<QTextLayout::FormatRange> LayeredFormats::flatten() const
{
    QList<qsizetype> cuts;
    for (const Layer &layer : m_layers)
        cuts << layer.start << layer.end;
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    if (cuts.size() < 2)
        return {};

    // One format per segment between two cuts; each layer is merged into the segments it spans.
    QList<QTextCharFormat> segments(cuts.size() - 1);
    QList<bool> covered(cuts.size() - 1, false);
    for (const Layer &layer : m_layers) {
        // Layer bounds are themselves cuts, so the search hits them exactly. Layers 0–10 and 4–6
        // give cuts 0, 4, 6, 10: the first fills segments 0 to 2, the second only segment 1.
        const auto first = std::lower_bound(cuts.cbegin(), cuts.cend(), layer.start) - cuts.cbegin();
        const auto last = std::lower_bound(cuts.cbegin(), cuts.cend(), layer.end) - cuts.cbegin();
        for (auto i = first; i < last; ++i) {
            segments[i].merge(layer.format);
            covered[i] = true;
        }
    }

    QList<QTextLayout::FormatRange> runs;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        // Layers 0–2 and 5–7 also produce the segment 2–5, which no layer touches and which must
        // not become a run.
        if (!covered[i])
            continue;
        const int start = int(cuts[i]);
        const int length = int(cuts[i + 1] - cuts[i]);
        if (!runs.isEmpty() && runs.last().start + runs.last().length == start && runs.last().format == segments[i])
            runs.last().length += length;
        else
            runs.append({start, length, segments[i]});
    }
    return runs;
}
