/*
 * Draws plain text as one line or wrapped lines and tells the layout how much room it needs. The
 * mode, fixed at construction, decides the size policy, the drawing flags and the minimum width.
 * Painting and heightForWidth() share flags(), so the height is measured by the same wrapping that
 * is drawn.
 */
#include "views/onboarding/OnboardingLabel.h"

#include "views/command/SystemColors.h"
#include "views/controls/Theme.h"

#include <QFontMetrics>
#include <QPainter>

OnboardingLabel::OnboardingLabel(const QString &text, const QFont &font, Tone tone, Lines lines, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_tone(tone)
    , m_lines(lines)
{
    setFont(font);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Only wrapped text trades width for height. Its Minimum policy lets the layout go beyond the
    // one-line height of sizeHint(), while a single line stays fixed at it.
    policy.setHeightForWidth(lines == Lines::wrapped);
    if (lines == Lines::wrapped)
        policy.setVerticalPolicy(QSizePolicy::Minimum);
    setSizePolicy(policy);
}

void OnboardingLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // The size hints depend on the text, so the parent layout has to ask again; tone and centring
    // need only a repaint.
    updateGeometry();
    update();
}

void OnboardingLabel::setTone(Tone tone)
{
    m_tone = tone;
    update();
}

void OnboardingLabel::setCentred(bool centred)
{
    m_centred = centred;
    update();
}

QColor OnboardingLabel::color() const
{
    switch (m_tone) {
    case Tone::primary:
        break;
    case Tone::secondary:
        return Theme::secondary(this);
    case Tone::accent:
        return Theme::accentAsset();
    case Tone::green:
        return SystemColors::green();
    }
    return Theme::primary(this);
}

int OnboardingLabel::flags() const
{
    const int alignment = m_centred ? Qt::AlignHCenter : Qt::AlignLeft;
    return alignment | Qt::AlignTop | (m_lines == Lines::wrapped ? Qt::TextWordWrap : Qt::TextSingleLine);
}

QString OnboardingLabel::shownText() const
{
    if (m_lines == Lines::wrapped)
        return m_text;
    const QFontMetrics metrics(font());
    // elidedText() sums fractional advances and can cut a text that fits its own advance.
    return metrics.horizontalAdvance(m_text) <= width() ? m_text : metrics.elidedText(m_text, Qt::ElideMiddle, width());
}

QSize OnboardingLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    // One pixel over the advance: wrapping sums fractional advances and could break a line that fits.
    return {metrics.horizontalAdvance(m_text) + 1, metrics.height()};
}

QSize OnboardingLabel::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    // One line may shrink to nothing because it is elided; wrapped text keeps room for about eight
    // average characters.
    return {m_lines == Lines::wrapped ? metrics.averageCharWidth() * 8 : 0, metrics.height()};
}

int OnboardingLabel::heightForWidth(int width) const
{
    const QFontMetrics metrics(font());
    // The very tall rectangle leaves the height open, so only the width limits the wrapping.
    return metrics.boundingRect(QRect(0, 0, qMax(width, 1), 100000), flags(), m_text).height();
}

void OnboardingLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(color());
    painter.drawText(rect(), flags(), shownText());
}
