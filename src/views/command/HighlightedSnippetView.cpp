#include "views/command/HighlightedSnippetView.h"

#include "views/controls/Theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace {
// The standard orange of the selected row's matches.
const QColor selectedMatchColor(255, 149, 0);
} // namespace

HighlightedSnippetView::HighlightedSnippetView(QWidget *parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void HighlightedSnippetView::setSnippet(const QString &snippet)
{
    m_snippet = snippet;
    m_segments = parseSnippet(snippet);
    updateGeometry();
    update();
}

void HighlightedSnippetView::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QColor HighlightedSnippetView::colorOf(const SnippetSegment &segment) const
{
    if (!segment.isHighlighted)
        return Theme::secondary(this);
    return m_selected ? selectedMatchColor : Theme::accent();
}

QFont HighlightedSnippetView::fontOf(const SnippetSegment &segment) const
{
    return Theme::font(fontSize, segment.isHighlighted ? QFont::Medium : QFont::Normal);
}

QSize HighlightedSnippetView::sizeHint() const
{
    int width = 0;
    for (const SnippetSegment &segment : m_segments)
        width += QFontMetrics(fontOf(segment)).horizontalAdvance(segment.text);
    return {width, heightForWidth(width)};
}

QSize HighlightedSnippetView::minimumSizeHint() const
{
    return {0, QFontMetrics(Theme::font(fontSize)).height()};
}

int HighlightedSnippetView::heightForWidth(int width) const
{
    int lines = m_segments.isEmpty() ? 0 : 1;
    for (const RunLayout &run : layoutRuns(width))
        lines = std::max(lines, int(run.lines.size()));
    return lines * QFontMetrics(Theme::font(fontSize)).lineSpacing();
}

QList<int> HighlightedSnippetView::runWidths(int availableWidth) const
{
    // Runs that fit keep their natural width; the rest share what is left in equal parts,
    // so short matches stay whole beside a long run of context.
    QList<int> natural;
    for (const SnippetSegment &segment : m_segments)
        natural.append(QFontMetrics(fontOf(segment)).horizontalAdvance(segment.text) + 1);
    QList<int> widths(natural.size(), -1);
    int remaining = std::max(availableWidth, 0);
    qsizetype open = natural.size();
    bool settled = false;
    while (open > 0 && !settled) {
        settled = true;
        const int share = remaining / int(open);
        for (qsizetype i = 0; i < natural.size(); ++i) {
            if (widths[i] < 0 && natural[i] <= share) {
                widths[i] = natural[i];
                remaining -= natural[i];
                --open;
                settled = false;
            }
        }
    }
    const int share = open > 0 ? remaining / int(open) : 0;
    for (int &width : widths) {
        if (width < 0)
            width = share;
    }
    return widths;
}

HighlightedSnippetView::RunLayout HighlightedSnippetView::layoutRun(const SnippetSegment &segment, int width) const
{
    RunLayout run;
    run.width = width;
    const QFont font = fontOf(segment);
    const QFontMetrics metrics(font);
    QTextLayout layout(segment.text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (run.lines.size() < maximumLinesPerRun) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const bool last = run.lines.size() == maximumLinesPerRun - 1;
        const QString rest = segment.text.mid(line.textStart());
        const QString text = last ? rest : segment.text.mid(line.textStart(), line.textLength());
        // elidedText() can cut a text that fits its own advance, so only a longer one goes through it.
        run.lines.append(
            metrics.horizontalAdvance(text) <= width ? text : metrics.elidedText(text, Qt::ElideRight, width));
    }
    layout.endLayout();
    return run;
}

QList<HighlightedSnippetView::RunLayout> HighlightedSnippetView::layoutRuns(int availableWidth) const
{
    const QList<int> widths = runWidths(availableWidth);
    QList<RunLayout> runs;
    for (qsizetype i = 0; i < m_segments.size(); ++i)
        runs.append(layoutRun(m_segments[i], widths[i]));
    return runs;
}

void HighlightedSnippetView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int lineSpacing = QFontMetrics(Theme::font(fontSize)).lineSpacing();
    const QList<RunLayout> runs = layoutRuns(width());
    int x = 0;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const SnippetSegment &segment = m_segments[i];
        const RunLayout &run = runs[i];
        painter.setFont(fontOf(segment));
        painter.setPen(colorOf(segment));
        // Each run is centred in the row's height, as texts side by side are.
        int y = (height() - int(run.lines.size()) * lineSpacing) / 2;
        for (const QString &line : run.lines) {
            painter.drawText(QRect(x, y, run.width, lineSpacing), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += lineSpacing;
        }
        x += run.width;
    }
}
