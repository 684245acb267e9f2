/*
 * Joins the parsed segments into one text and keeps each segment's start in it, so that wrapping
 * and cutting see a single paragraph while colour and weight are laid over it as format ranges.
 * Layouts are built on demand for one width and cached, and both painting and lineTexts() read
 * them through linesFor(). Whatever changes the text or its colours must call invalidate(),
 * because the cached layouts hold both.
 */
#include "views/command/HighlightedSnippetView.h"

#include "views/controls/Theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
// The standard orange of the selected row's matches.
const QColor selectedMatchColor(255, 149, 0);
const QString ellipsis = QString(QChar(0x2026));
// Wide enough for any snippet on one line.
constexpr int unboundedWidth = 1 << 20;

QFont baseFont()
{
    return Theme::font(HighlightedSnippetView::fontSize);
}

void layOutOneLine(QTextLayout &layout, int width)
{
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(width);
    layout.endLayout();
}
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
    m_text.clear();
    m_starts.clear();
    for (const SnippetSegment &segment : std::as_const(m_segments)) {
        // Taken before the append, so it is the segment's offset in m_text: "a <mark>b</mark>"
        // gives the starts 0 and 2.
        m_starts.append(m_text.size());
        m_text += segment.text;
    }
    invalidate();
    // New text can change the size hints. setSelected() needs no such call, since selection alters
    // only colours, not widths.
    updateGeometry();
}

void HighlightedSnippetView::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    invalidate();
}

void HighlightedSnippetView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The formats in the cached layouts carry fixed colours, so they have to be rebuilt to pick up
    // those of the new palette.
    if (event->type() == QEvent::PaletteChange)
        invalidate();
}

void HighlightedSnippetView::invalidate()
{
    m_lines = Lines();
    // Negative means not measured yet; 0 is a real result, that of an empty text.
    m_naturalWidth = -1;
    update();
}

int HighlightedSnippetView::naturalWidth() const
{
    if (m_naturalWidth < 0) {
        QTextLayout measure(m_text, baseFont());
        measure.setFormats(formatsBetween(0, m_text.size()));
        layOutOneLine(measure, unboundedWidth);
        // Rounded up, because a width even a fraction too small would make the text wrap in a row
        // sized from the hint.
        m_naturalWidth = m_text.isEmpty() ? 0 : int(std::ceil(measure.lineAt(0).naturalTextWidth()));
    }
    return m_naturalWidth;
}

QColor HighlightedSnippetView::colorOf(const SnippetSegment &segment) const
{
    if (!segment.isHighlighted)
        return Theme::secondary(this);
    return m_selected ? selectedMatchColor : Theme::accent();
}

// Clips each segment to the range from start to end and counts positions from start. A segment at
// 2 with length 5, asked for 4 to 10, is clipped to 4 to 7 and yields position 0, length 3.
// Segments outside the range give no entry.
QList<QTextLayout::FormatRange> HighlightedSnippetView::formatsBetween(qsizetype start, qsizetype end) const
{
    QList<QTextLayout::FormatRange> formats;
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        const qsizetype from = std::max(m_starts[i], start);
        const qsizetype to = std::min(m_starts[i] + m_segments[i].text.size(), end);
        if (from >= to)
            continue;
        QTextCharFormat format;
        format.setForeground(colorOf(m_segments[i]));
        if (m_segments[i].isHighlighted)
            format.setFontWeight(QFont::Medium);
        formats.append({int(from - start), int(to - from), format});
    }
    return formats;
}

std::unique_ptr<QTextLayout> HighlightedSnippetView::lineLayout(
    qsizetype start, qsizetype length, bool elided, int width) const
{
    QString text = m_text.mid(start, length);
    QList<QTextLayout::FormatRange> formats = formatsBetween(start, start + length);
    if (elided) {
        // Cut where the ellipsis still fits, on the shaped text so that each run's weight counts.
        QTextLayout measure(text, baseFont());
        measure.setFormats(formats);
        layOutOneLine(measure, unboundedWidth);
        const int room = width - QFontMetrics(baseFont()).horizontalAdvance(ellipsis);
        const int cut = measure.lineAt(0).xToCursor(std::max(room, 0), QTextLine::CursorBetweenCharacters);
        QString kept = text.left(cut);
        // Spaces before the cut are dropped, so the ellipsis follows the last word directly.
        while (!kept.isEmpty() && kept.back().isSpace())
            kept.chop(1);
        text = kept + ellipsis;
        // The text now ends with the ellipsis, which has no counterpart in m_text, hence the minus
        // one. If "foo" was kept, the text has 4 characters: the segments format the first 3 and
        // the ellipsis at index 3 gets the secondary colour.
        formats = formatsBetween(start, start + text.size() - 1);
        QTextCharFormat plain;
        plain.setForeground(Theme::secondary(this));
        formats.append({int(text.size() - 1), 1, plain});
    }
    auto layout = std::make_unique<QTextLayout>(text, baseFont());
    layout->setFormats(formats);
    // The text was already fitted to the row, so it is laid out without a limit and can't wrap a
    // second time.
    layOutOneLine(*layout, unboundedWidth);
    return layout;
}

const HighlightedSnippetView::Lines &HighlightedSnippetView::linesFor(int width) const
{
    if (m_lines.width == width)
        return m_lines;
    m_lines = Lines();
    m_lines.width = width;
    if (m_text.isEmpty())
        return m_lines;

    // The whole paragraph wrapped at word boundaries decides where the lines break.
    QTextLayout paragraph(m_text, baseFont());
    paragraph.setFormats(formatsBetween(0, m_text.size()));
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    paragraph.setTextOption(option);
    QList<QTextLine> lines;
    paragraph.beginLayout();
    // Lets one line more than maximumLines through. That extra line is never drawn; it only shows
    // that the text runs on.
    while (lines.size() <= maximumLines) {
        QTextLine line = paragraph.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(width, 1));
        lines.append(line);
    }
    paragraph.endLayout();

    const bool overflows = lines.size() > maximumLines;
    for (qsizetype i = 0; i < std::min<qsizetype>(lines.size(), maximumLines); ++i) {
        const bool last = i == maximumLines - 1;
        const qsizetype start = lines[i].textStart();
        // The last line takes all the remaining text rather than its wrapped part, so the ellipsis
        // cut can fall inside the next word and the row is filled to its end.
        const qsizetype length = last ? m_text.size() - start : lines[i].textLength();
        // A last line that runs on, or a single word wider than the row, ends in an ellipsis.
        const bool elided = (last && overflows) || lines[i].naturalTextWidth() > width;
        m_lines.layouts.push_back(lineLayout(start, length, elided, width));
    }
    return m_lines;
}

QStringList HighlightedSnippetView::lineTexts(int width) const
{
    QStringList texts;
    for (const auto &layout : linesFor(width).layouts)
        texts.append(layout->text());
    return texts;
}

QSize HighlightedSnippetView::sizeHint() const
{
    return {naturalWidth(), heightForWidth(naturalWidth())};
}

QSize HighlightedSnippetView::minimumSizeHint() const
{
    return {0, QFontMetrics(baseFont()).lineSpacing()};
}

int HighlightedSnippetView::heightForWidth(int width) const
{
    int lines = 0;
    // Decided from the natural width alone, without wrapping, so asking about other widths leaves
    // the layouts cached for painting in place. Text that doesn't fit on one line claims the full
    // maximumLines.
    if (!m_text.isEmpty())
        lines = naturalWidth() <= width ? 1 : maximumLines;
    return lines * QFontMetrics(baseFont()).lineSpacing();
}

void HighlightedSnippetView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const Lines &lines = linesFor(width());
    const int lineSpacing = QFontMetrics(baseFont()).lineSpacing();
    // The lines are centred in the height the row gives them.
    qreal y = (height() - int(lines.layouts.size()) * lineSpacing) / 2.0;
    for (const auto &layout : lines.layouts) {
        layout->draw(&painter, QPointF(0, y));
        y += lineSpacing;
    }
}
