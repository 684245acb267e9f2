/*
 * Draws a rounded track and, over it, a fill that eases towards the last width requested.
 * setFillWidth records the target and starts or redirects the one animation; each value it emits
 * becomes m_shown, the only width that painting reads. Widths are in pixels and are taken as
 * given, without clamping to the track.
 */
#include "views/command/status/IndexProgressBar.h"

#include "views/controls/Theme.h"

#include <QPainter>
#include <QPainterPath>

IndexProgressBar::IndexProgressBar(QWidget *parent)
    : QWidget(parent)
    , m_animation(this)
{
    setFixedSize(barWidth, barHeight);
    m_animation.setEasingCurve(Theme::easeInOut());
    m_animation.setDuration(fillDurationMs);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shown = value.toReal();
        update();
    });
}

void IndexProgressBar::setFillWidth(qreal width)
{
    // qFuzzyCompare compares relatively and is of no use against 0, so both sides are shifted by
    // 1.
    if (qFuzzyCompare(width + 1, m_target + 1))
        return;
    m_target = width;
    if (!Theme::animationsEnabled()) {
        m_animation.stop();
        m_shown = width;
        update();
        return;
    }
    // Restarting the ease at every count would keep the fill in the slow start of its curve.
    if (m_animation.state() != QAbstractAnimation::Stopped) {
        m_animation.setEndValue(width);
        return;
    }
    // Starts from the drawn width, so the fill never jumps back.
    m_animation.setStartValue(m_shown);
    m_animation.setEndValue(width);
    m_animation.start();
}

void IndexProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), 2, 2);
    painter.fillPath(track, Theme::gray(0.2));
    if (m_shown <= 0)
        return;
    QPainterPath bar;
    bar.addRoundedRect(QRectF(0, 0, m_shown, height()), 2, 2);
    painter.fillPath(bar, Theme::accent());
}
