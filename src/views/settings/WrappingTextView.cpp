/*
 * Draws a text wrapped into its contents rectangle and tells layouts how high it gets at a given
 * width. Measuring and painting share textFlags(), the widget's font and its contents margins, so
 * the height a layout reserves fits the lines drawn. A new text or font makes the layout measure
 * again, while a new colour or alignment only repaints.
 */
#include "views/settings/WrappingTextView.h"

#include "views/controls/Theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <climits>

WrappingTextView::WrappingTextView(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

WrappingTextView *WrappingTextView::secondaryCaption(const QString &text)
{
    auto *view = new WrappingTextView(text);
    view->setFont(Theme::font(Theme::TextStyle::caption));
    view->setTone(Tone::secondary);
    return view;
}

void WrappingTextView::setText(const QString &text)
{
    m_text = text;
    updateGeometry();
    update();
}

// Drops a colour set earlier, so whichever of setTone() and setColor() was called last decides.
void WrappingTextView::setTone(Tone tone)
{
    m_tone = tone;
    m_color.reset();
    update();
}

void WrappingTextView::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QColor WrappingTextView::textColor() const
{
    if (m_color)
        return *m_color;
    return m_tone == Tone::secondary ? Theme::secondary(this) : Theme::primary(this);
}

void WrappingTextView::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

int WrappingTextView::textFlags() const
{
    return int(m_alignment) | Qt::AlignTop | Qt::TextWordWrap;
}

int WrappingTextView::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // With a width of 200 and side margins of 10 the text wraps at 180. The lower bound of 1 keeps
    // the rectangle valid when the margins use up the width, and the huge height below leaves the
    // number of lines practically unlimited.
    const int textWidth = qMax(1, width - margins.left() - margins.right());
    const QFontMetrics metrics(font());
    return metrics.boundingRect(QRect(0, 0, textWidth, INT_MAX / 2), textFlags(), m_text).height() + margins.top()
        + margins.bottom();
}

// The preferred size puts the whole text on one line; a narrower width is answered by
// heightForWidth().
QSize WrappingTextView::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const QFontMetrics metrics(font());
    // One past the advance: the wrapping measure rounds fractional advances up.
    return {metrics.horizontalAdvance(m_text) + 1 + margins.left() + margins.right(),
        metrics.height() + margins.top() + margins.bottom()};
}

QSize WrappingTextView::minimumSizeHint() const
{
    // Narrow enough to wrap; one line high at least.
    const QMargins margins = contentsMargins();
    const QFontMetrics metrics(font());
    return {metrics.averageCharWidth() * 8 + margins.left() + margins.right(),
        metrics.height() + margins.top() + margins.bottom()};
}

void WrappingTextView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

void WrappingTextView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(textColor());
    painter.drawText(contentsRect(), textFlags(), m_text);
}
