/*
 * Measures and paints plain text either as one elided line or as wrapped lines, with m_lines
 * deciding the flags, size hints and size policy. The advance and line height are cached and
 * marked stale with -1 whenever the text or the font changes; both places must also call
 * updateGeometry() so layouts ask again. Colour, alignment and elide mode do not affect the size,
 * so their setters only repaint.
 */
#include "views/controls/TextView.h"

#include "views/controls/TextLineHeight.h"
#include "views/controls/Theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <climits>

TextView::TextView(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

TextView::TextView(const QString &text, const QFont &font, Tone tone, Lines lines, QWidget *parent)
    : TextView(text, parent)
{
    m_tone = tone;
    m_lines = lines;
    setFont(font);
    if (lines == Lines::wrapped) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Layouts consult heightForWidth() only when the policy carries this flag.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
}

TextView *TextView::secondaryCaption(const QString &text)
{
    return new TextView(text, Theme::font(Theme::TextStyle::caption), Tone::secondary, Lines::wrapped);
}

void TextView::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_textAdvance = -1;
    m_lineHeight = -1;
    updateGeometry();
    update();
}

void TextView::setTone(Tone tone)
{
    m_tone = tone;
    // Drops any fixed colour, which would otherwise keep winning over the tone in textColor().
    m_color.reset();
    update();
}

void TextView::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void TextView::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void TextView::setElideMode(Qt::TextElideMode mode)
{
    m_elideMode = mode;
    update();
}

QColor TextView::textColor() const
{
    if (m_color)
        return *m_color;
    switch (m_tone) {
    case Tone::primary:
        break;
    case Tone::secondary:
        return Theme::secondary(this);
    case Tone::placeholder:
        return Theme::gray(0.5);
    }
    return Theme::primary(this);
}

int TextView::textFlags() const
{
    // The same flags serve measuring in heightForWidth() and drawing in paintEvent(), so both
    // break lines alike.
    return int(m_alignment) | Qt::AlignTop | (m_lines == Lines::wrapped ? Qt::TextWordWrap : Qt::TextSingleLine);
}

int TextView::textAdvance() const
{
    if (m_textAdvance < 0)
        m_textAdvance = QFontMetrics(font()).horizontalAdvance(m_text);
    return m_textAdvance;
}

int TextView::lineHeight() const
{
    if (m_lineHeight < 0)
        m_lineHeight = TextLineHeight::of(font(), m_text);
    return m_lineHeight;
}

QString TextView::shownText() const
{
    if (m_lines == Lines::wrapped)
        return m_text;
    // Elision depends on the current width, so the result is worked out at each call and not
    // cached.
    const int width = contentsRect().width();
    // elidedText() sums fractional advances and can cut a text that fits its own advance.
    return textAdvance() <= width ? m_text : QFontMetrics(font()).elidedText(m_text, m_elideMode, width);
}

QSize TextView::sizeHint() const
{
    const QMargins margins = contentsMargins();
    // One past the advance for wrapped lines: wrapping sums fractional advances and could
    // break a line that fits.
    const int slack = m_lines == Lines::wrapped ? 1 : 0;
    // For wrapped text with an advance of 80 and side margins of 4, the width is 80 + 1 + 8 = 89.
    return {textAdvance() + slack + margins.left() + margins.right(), lineHeight() + margins.top() + margins.bottom()};
}

QSize TextView::minimumSizeHint() const
{
    // Wrapped lines narrow enough to wrap; one line high at least.
    const QMargins margins = contentsMargins();
    const QFontMetrics metrics(font());
    // A single line may shrink to its margins because it can be elided; wrapped text asks for
    // about eight average characters.
    const int textWidth = m_lines == Lines::wrapped ? metrics.averageCharWidth() * 8 : 0;
    return {textWidth + margins.left() + margins.right(), lineHeight() + margins.top() + margins.bottom()};
}

int TextView::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // At least 1, so margins wider than the given width cannot produce an empty or negative
    // rectangle.
    const int textWidth = qMax(1, width - margins.left() - margins.right());
    const QFontMetrics metrics(font());
    // The rectangle is tall enough not to limit the text, and half of INT_MAX leaves headroom for
    // coordinate sums.
    return metrics.boundingRect(QRect(0, 0, textWidth, INT_MAX / 2), textFlags(), m_text).height() + margins.top()
        + margins.bottom();
}

void TextView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The new font can arrive from a parent or the application as well as from setFont(), so
        // the caches are reset here.
        m_textAdvance = -1;
        m_lineHeight = -1;
        updateGeometry();
    }
}

void TextView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(textColor());
    painter.drawText(contentsRect(), textFlags(), shownText());
}
