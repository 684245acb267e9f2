/*
 * Paints a wheel of spokes that appears to turn by advancing one step counter on a timer. Each
 * tick moves m_step to the next spoke and asks for a repaint, and painting derives every spoke's
 * brightness from that counter alone. The timer runs only between the show and hide events, so a
 * hidden wheel causes no wake-ups and resumes at the step where it stopped.
 */
#include "views/command/status/ActivitySpinner.h"

#include "views/controls/Theme.h"

#include <QPainter>

namespace {
constexpr int spokeCount = 12;
constexpr int stepIntervalMs = 80;
} // namespace

ActivitySpinner::ActivitySpinner(int diameter, qreal scale, QWidget *parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_scale(scale)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_timer.setInterval(stepIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % spokeCount;
        update();
    });
}

void ActivitySpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer.start();
}

void ActivitySpinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void ActivitySpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(QRectF(rect()).center());
    painter.scale(m_scale, m_scale);
    const qreal radius = m_diameter / 2.0;
    const qreal spokeWidth = std::max(1.5, radius / 5.0);
    for (int i = 0; i < spokeCount; ++i) {
        // The spoke at the current step is the brightest; the others fade behind it.
        const int age = (m_step - i + spokeCount) % spokeCount;
        QColor color = Theme::primary(this);
        // Alpha falls from 1.0 at age 0 to 0.25 at age 11: with m_step 3, spoke 3 is opaque and
        // spoke 4, at age 11, is the faintest.
        color.setAlphaF(float(1.0 - 0.75 * age / (spokeCount - 1)));
        painter.setPen(QPen(color, spokeWidth, Qt::SolidLine, Qt::RoundCap));
        painter.save();
        painter.rotate(360.0 * i / spokeCount);
        // The round cap adds half a pen width, so the outer end is pulled in by that much to keep
        // the tip on the radius.
        painter.drawLine(QPointF(0, -radius * 0.5), QPointF(0, -radius + spokeWidth / 2));
        painter.restore();
    }
}
