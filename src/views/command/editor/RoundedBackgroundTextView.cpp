/*
 * Keeps clipped token ranges and a hovered range over a text edit, and derives painting, cursor
 * shape and clicks from them. setTokenRanges() supplies the ranges, which stay as character
 * offsets, so it has to be called again when the text changes. Painting maps a range to a viewport
 * box through rectForRange(), while mouse handling goes the other way, from a point to a range
 * through tokenAt(). Mouse events that hit no token fall back to the ordinary text edit behaviour,
 * except for plain moves, which only update the hover.
 */
#include "views/command/editor/RoundedBackgroundTextView.h"

#include "views/command/SystemColors.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// Backgrounds are painted twice per paint event, so where both layers show, the opacity adds up to
// 1 − 0.88² ≈ 0.23, or 1 − 0.80² = 0.36 under the pointer.
constexpr qreal backgroundAlpha = 0.12;
constexpr qreal hoveredBackgroundAlpha = 0.20;
constexpr qreal cornerRadius = 4;

// Drops ranges that start outside the text and shortens those that run past its end: with a length
// of 10, location 8 and length 5 become 8 and 2. A range that starts exactly at the end is kept
// with length 0.
QList<Utf16Range> clipped(const QList<Utf16Range> &ranges, qsizetype textLength)
{
    QList<Utf16Range> result;
    for (const Utf16Range &range : ranges) {
        if (!range.isFound() || range.location < 0 || range.location > textLength || range.length < 0)
            continue;
        result.append({range.location, std::min(range.length, textLength - range.location)});
    }
    return result;
}

} // namespace

RoundedBackgroundTextView::RoundedBackgroundTextView(QWidget *parent)
    : QTextEdit(parent)
{
    // Without tracking, moves arrive only while a button is down, and mouseMoveEvent() treats
    // those as drags, so hover would never update.
    viewport()->setMouseTracking(true);
    // No I-beam: outside the tokens the view keeps the ordinary arrow.
    viewport()->setCursor(Qt::ArrowCursor);
}

void RoundedBackgroundTextView::setTokenRanges(const CommandTokens &tokens)
{
    // characterCount() includes the document's final paragraph separator, which is not part of the
    // text.
    const qsizetype length = document()->characterCount() - 1;
    m_tokens = {clipped(tokens.commandRanges, length), clipped(tokens.templateRanges, length),
        clipped(tokens.hashtagRanges, length)};
    viewport()->update();
}

std::optional<QRectF> RoundedBackgroundTextView::rectForRange(Utf16Range range) const
{
    const QTextDocument *doc = document();
    if (!range.fitsIn(doc->characterCount() - 1))
        return std::nullopt;

    // The union of the range's parts on every line it covers, like a glyph bounding box.
    std::optional<QRectF> bounds;
    const int start = int(range.location);
    const int end = int(range.end());
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() <= end; block = block.next()) {
        const QTextLayout *layout = block.layout();
        const QPointF origin = doc->documentLayout()->blockBoundingRect(block).topLeft();
        // From here on positions are relative to the block, as its text lines count them. The
        // block's length includes its separator, hence the minus one.
        const int from = std::max(start - block.position(), 0);
        const int to = std::min(end - block.position(), block.length() - 1);
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int lineFrom = std::max(from, line.textStart());
            const int lineTo = std::min(to, line.textStart() + line.textLength());
            if (lineFrom > lineTo || (lineFrom == lineTo && from != to))
                continue;
            const qreal x1 = line.cursorToX(lineFrom);
            const qreal x2 = line.cursorToX(lineTo);
            // In right-to-left text the end of the range can lie left of its start, so the edges
            // are ordered here.
            const QRectF lineRect
                = QRectF(std::min(x1, x2), line.y(), std::abs(x2 - x1), line.height()).translated(origin);
            bounds = bounds ? bounds->united(lineRect) : lineRect;
            // An empty range at a wrap point matches both the end of one line and the start of the
            // next; the first one is enough.
            if (from == to)
                break;
        }
    }
    if (!bounds)
        return std::nullopt;
    // The box is in document coordinates so far; subtracting the scroll offsets makes it relative
    // to the viewport.
    const QPointF scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    return bounds->translated(-scroll).adjusted(-2, -1, 2, 1);
}

std::optional<RoundedBackgroundTextView::TokenHit> RoundedBackgroundTextView::tokenAt(
    const QPoint &viewportPosition) const
{
    // The insertion index: a point on the right half of a token's last character lies after it.
    const qsizetype index = cursorForPosition(viewportPosition).position();
    const std::pair<TokenKind, const QList<Utf16Range> *> lists[] = {{TokenKind::command, &m_tokens.commandRanges},
        {TokenKind::parameter, &m_tokens.templateRanges}, {TokenKind::hashtag, &m_tokens.hashtagRanges}};
    // Where ranges of different kinds overlap, the first list that contains the index wins:
    // commands, then parameters, then hashtags.
    for (const auto &[kind, ranges] : lists) {
        for (const Utf16Range &range : *ranges) {
            if (range.contains(index))
                return TokenHit {kind, range};
        }
    }
    return std::nullopt;
}

void RoundedBackgroundTextView::paintEvent(QPaintEvent *event)
{
    // One translucent layer beneath the glyphs and one over them, as the token look asks.
    paintTokenBackgrounds();
    QTextEdit::paintEvent(event);
    paintTokenBackgrounds();
}

// The painter is local so that it has ended before the base class opens its own on the same
// viewport between the two calls.
void RoundedBackgroundTextView::paintTokenBackgrounds()
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const auto paint = [&](const QList<Utf16Range> &ranges, QColor (*color)(qreal)) {
        for (const Utf16Range &range : ranges) {
            // An empty range still has a box, and its margins of 2 on each side would show as a
            // sliver 4 wide.
            if (range.length < 1)
                continue;
            const auto rect = rectForRange(range);
            if (!rect)
                continue;
            const bool hovered = m_hoveredRange && *m_hoveredRange == range;
            painter.setBrush(color(hovered ? hoveredBackgroundAlpha : backgroundAlpha));
            painter.drawRoundedRect(*rect, cornerRadius, cornerRadius);
        }
    };
    // Hashtags get no background here, though tokenAt() still finds them for the cursor and for
    // clicks.
    paint(m_tokens.commandRanges, &SystemColors::blue);
    paint(m_tokens.templateRanges, &SystemColors::green);
}

// Returns true when a token signal was emitted, which tells the mouse handlers to keep the event
// from the base class.
bool RoundedBackgroundTextView::reportClick(const QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    const auto hit = tokenAt(event->position().toPoint());
    if (!hit)
        return false;
    // The hit holds its own copy of the range, and the text is taken before emitting, so a slot
    // may replace the tokens or the text during the signal.
    const QString token = hit->range.of(toPlainText());
    switch (hit->kind) {
    case TokenKind::command:
        Q_EMIT commandClicked(hit->range, token);
        break;
    case TokenKind::parameter:
        Q_EMIT templateClicked(hit->range, token);
        break;
    case TokenKind::hashtag:
        Q_EMIT hashtagClicked(hit->range, token);
        break;
    }
    return true;
}

void RoundedBackgroundTextView::mousePressEvent(QMouseEvent *event)
{
    // A click on a token ends here: the caret stays and no selection starts.
    if (reportClick(event))
        event->accept();
    else
        QTextEdit::mousePressEvent(event);
}

void RoundedBackgroundTextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt delivers the second press of a fast pair as a double click instead of a press. It is
    // reported like a press; otherwise it would select the word under the pointer.
    if (reportClick(event))
        event->accept();
    else
        QTextEdit::mouseDoubleClickEvent(event);
}

void RoundedBackgroundTextView::mouseMoveEvent(QMouseEvent *event)
{
    // Drags still select text; only moves without a button are hover.
    if (event->buttons() != Qt::NoButton) {
        QTextEdit::mouseMoveEvent(event);
        return;
    }
    updateHover(event->position().toPoint());
}

void RoundedBackgroundTextView::updateHover(const QPoint &viewportPosition)
{
    const auto hit = tokenAt(viewportPosition);
    viewport()->setCursor(hit ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Like a tracking area that is active in the key window only.
    if (!isActiveWindow())
        return;
    if (!hit) {
        clearHover();
        return;
    }
    // Moves within the same token end here, so the viewport is repainted only when the hovered
    // range changes.
    if (m_hoveredRange == hit->range)
        return;
    m_hoveredRange = hit->range;
    viewport()->update();
}

void RoundedBackgroundTextView::clearHover()
{
    if (!m_hoveredRange)
        return;
    m_hoveredRange.reset();
    viewport()->update();
}

// The scroll area passes its viewport's events through here, including the leave event that ends a
// hover. The base call must follow, as it dispatches paint and mouse events to their handlers.
bool RoundedBackgroundTextView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave)
        clearHover();
    return QTextEdit::viewportEvent(event);
}
