#include "views/controls/TextView.h"

#include "views/controls/Theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

TextView::TextView(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TextView::setText(const QString &text)
{
    m_text = text;
    updateGeometry();
    update();
}

void TextView::setTone(Tone tone)
{
    m_tone = tone;
    update();
}

QSize TextView::sizeHint() const
{
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    return {metrics.horizontalAdvance(m_text) + margins.left() + margins.right(),
        metrics.height() + margins.top() + margins.bottom()};
}

QSize TextView::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    return {margins.left() + margins.right(), sizeHint().height()};
}

void TextView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

QColor TextView::toneColor() const
{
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

void TextView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(toneColor());
    const QRect area = contentsRect();
    const QFontMetrics metrics(font());
    // elidedText() sums fractional advances and can cut a text that fits its own advance.
    const QString shown = metrics.horizontalAdvance(m_text) <= area.width()
        ? m_text
        : metrics.elidedText(m_text, Qt::ElideRight, area.width());
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
}
