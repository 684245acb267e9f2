#include "views/command/results/HighlightedSnippetView.h"

#include "views/controls/TextLineHeight.h"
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
// A part measured for a missing width takes this many times the average characters it holds.
constexpr double partSlack = 1.0;

bool holdsRightToLeft(const QString &text)
{
    for (const char32_t character : QStringView(text).toUcs4()) {
        switch (QChar::direction(character)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirFSI:
            return true;
        default:
            break;
        }
    }
    return false;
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
    takeFont();
}

void HighlightedSnippetView::takeFont()
{
    m_font = Theme::font(fontSize);
    const QFontMetrics metrics(m_font);
    m_lineSpacing = metrics.lineSpacing();
    m_textLineSpacing = textLineSpacing();
    m_ellipsisWidth = metrics.horizontalAdvance(ellipsis);
    m_averageCharWidth = std::max(metrics.averageCharWidth(), 1);
}

void HighlightedSnippetView::setSnippet(const QString &snippet)
{
    // A row handed the snippet it already shows keeps its laid-out lines.
    if (snippet == m_snippet)
        return;
    m_snippet = snippet;
    m_segments = parseSnippet(snippet);
    m_text.clear();
    m_starts.clear();
    for (const SnippetSegment &segment : std::as_const(m_segments)) {
        m_starts.append(m_text.size());
        m_text += segment.text;
    }
    m_hasRightToLeft = holdsRightToLeft(m_text);
    m_textLineSpacing = textLineSpacing();
    invalidate();
    updateGeometry();
}

int HighlightedSnippetView::textLineSpacing() const
{
    // The font's leading, under a line as tall as the fonts that draw this text need.
    return m_lineSpacing - QFontMetrics(m_font).height() + TextLineHeight::of(m_font, m_text);
}

void HighlightedSnippetView::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    // Only the colours change: the measured width stays.
    dropLines();
}

void HighlightedSnippetView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        dropLines();
    // The snippet's size follows the application's font, which reaches every widget this way.
    if (event->type() == QEvent::FontChange) {
        takeFont();
        invalidate();
        updateGeometry();
    }
}

void HighlightedSnippetView::invalidate()
{
    m_measuredLength = 0;
    m_leastWidth = 0;
    m_naturalWidth = -1;
    dropLines();
}

void HighlightedSnippetView::dropLines()
{
    m_lines = Lines();
    update();
}

bool HighlightedSnippetView::fitsOnOneLine(int width) const
{
    if (m_naturalWidth >= 0)
        return m_naturalWidth <= width;
    // Each part is shaped as it is within the whole text, its trailing space left out, so their
    // sum never exceeds the whole's width; the allowance covers a font that shapes across a space.
    const int bound = width + m_lineSpacing;
    while (m_leastWidth <= bound && m_measuredLength < m_text.size())
        measurePart(bound - m_leastWidth);
    if (m_leastWidth > bound)
        return false;
    // The text about fits: only its exact width can tell.
    if (m_naturalWidth < 0)
        m_naturalWidth = int(std::ceil(widthOnOneLine(0, m_text.size())));
    return m_naturalWidth <= width;
}

void HighlightedSnippetView::measurePart(qreal missingWidth) const
{
    // About as many characters as the missing width holds, up to the next space.
    const qsizetype from = m_measuredLength;
    qsizetype end = from + qsizetype(missingWidth * partSlack / m_averageCharWidth) + 1;
    while (end < m_text.size() && !m_text.at(end - 1).isSpace())
        ++end;
    end = std::min(end, m_text.size());
    const qreal partWidth = widthOnOneLine(from, end);
    m_measuredLength = end;
    m_leastWidth += partWidth;
    if (from == 0 && end == m_text.size())
        m_naturalWidth = int(std::ceil(partWidth));
}

qreal HighlightedSnippetView::widthOnOneLine(qsizetype from, qsizetype end) const
{
    QTextLayout measure(m_text.sliced(from, end - from), m_font);
    measure.setFormats(formatsBetween(from, end));
    layOutOneLine(measure, unboundedWidth);
    return measure.lineAt(0).naturalTextWidth();
}

QColor HighlightedSnippetView::colorOf(const SnippetSegment &segment) const
{
    if (!segment.isHighlighted)
        return Theme::secondary(this);
    return m_selected ? selectedMatchColor : Theme::accent();
}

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
        QTextLayout measure(text, m_font);
        measure.setFormats(formats);
        layOutOneLine(measure, unboundedWidth);
        const int room = width - m_ellipsisWidth;
        const int cut = measure.lineAt(0).xToCursor(std::max(room, 0), QTextLine::CursorBetweenCharacters);
        QString kept = text.left(cut);
        while (!kept.isEmpty() && kept.back().isSpace())
            kept.chop(1);
        text = kept + ellipsis;
        formats = formatsBetween(start, start + text.size() - 1);
        QTextCharFormat plain;
        plain.setForeground(Theme::secondary(this));
        formats.append({int(text.size() - 1), 1, plain});
    }
    auto layout = std::make_unique<QTextLayout>(text, m_font);
    layout->setFormats(formats);
    // Kept shaped, so that each paint draws the line without shaping it again.
    layout->setCacheEnabled(true);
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
    auto paragraph = std::make_unique<QTextLayout>(m_text, m_font);
    paragraph->setFormats(formatsBetween(0, m_text.size()));
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    paragraph->setTextOption(option);
    // Kept shaped, so that each paint draws the lines without shaping them again.
    paragraph->setCacheEnabled(true);
    QList<QTextLine> lines;
    paragraph->beginLayout();
    while (lines.size() <= maximumLines) {
        QTextLine line = paragraph->createLine();
        if (!line.isValid())
            break;
        // Left at the layout's origin (no position set): the paint places each line.
        line.setLineWidth(std::max(width, 1));
        lines.append(line);
    }
    paragraph->endLayout();

    const bool overflows = lines.size() > maximumLines;
    for (qsizetype i = 0; i < std::min<qsizetype>(lines.size(), maximumLines); ++i) {
        const bool last = i == maximumLines - 1;
        const qsizetype start = lines[i].textStart();
        const qsizetype length = last ? m_text.size() - start : lines[i].textLength();
        // A last line that runs on, or a single word wider than the row, ends in an ellipsis.
        const bool elided = (last && overflows) || lines[i].naturalTextWidth() > width;
        // A line with right-to-left text is laid out on its own, in the direction of its text.
        if (elided || m_hasRightToLeft) {
            m_lines.ownLayouts.push_back(lineLayout(start, length, elided, width));
            const QTextLayout &own = *m_lines.ownLayouts.back();
            m_lines.drawn.push_back({own.lineAt(0), own.text()});
        } else {
            m_lines.drawn.push_back({lines[i], m_text.mid(start, length)});
        }
    }
    m_lines.paragraph = std::move(paragraph);
    return m_lines;
}

QStringList HighlightedSnippetView::lineTexts(int width) const
{
    QStringList texts;
    for (const DrawnLine &line : linesFor(width).drawn)
        texts.append(line.text);
    return texts;
}

QSize HighlightedSnippetView::sizeHint() const
{
    // A wrapping paragraph takes the width it is given; heightForWidth() tells its lines.
    return {0, m_text.isEmpty() ? 0 : m_textLineSpacing};
}

QSize HighlightedSnippetView::minimumSizeHint() const
{
    return {0, m_lineSpacing};
}

int HighlightedSnippetView::heightForWidth(int width) const
{
    if (m_text.isEmpty())
        return 0;
    return (fitsOnOneLine(width) ? 1 : maximumLines) * m_textLineSpacing;
}

void HighlightedSnippetView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const Lines &lines = linesFor(width());
    // The lines are centred in the height the row gives them.
    qreal y = (height() - int(lines.drawn.size()) * m_textLineSpacing) / 2.0;
    for (const DrawnLine &line : lines.drawn) {
        line.line.draw(&painter, QPointF(0, y));
        y += m_textLineSpacing;
    }
}
