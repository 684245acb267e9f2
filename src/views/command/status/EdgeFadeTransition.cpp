#include "views/command/status/EdgeFadeTransition.h"

#include "views/controls/Theme.h"

#include <QGraphicsEffect>
#include <QLayout>
#include <QPainter>
#include <QVariantAnimation>
#include <QWidget>

// Draws its widget moved by an offset and at an opacity.
class SlideFadeEffect : public QGraphicsEffect {
public:
    void setLook(QPointF offset, qreal opacity)
    {
        m_offset = offset;
        m_opacity = opacity;
        updateBoundingRect();
        update();
    }

    QRectF boundingRectFor(const QRectF &rect) const override { return rect.united(rect.translated(m_offset)); }

protected:
    void draw(QPainter *painter) override
    {
        QPoint origin;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &origin, QGraphicsEffect::NoPad);
        painter->save();
        painter->setOpacity(m_opacity);
        painter->drawPixmap(QPointF(origin) + m_offset, pixmap);
        painter->restore();
    }

private:
    QPointF m_offset;
    qreal m_opacity = 1.0;
};

EdgeFadeTransition::EdgeFadeTransition(QWidget *target, Edge edge, bool shown)
    : QObject(target)
    , m_target(target)
    , m_edge(edge)
    , m_animation(new QVariantAnimation(this))
    , m_shown(shown)
    , m_presence(shown ? 1.0 : 0.0)
{
    if (!shown)
        m_target->hide();
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(Theme::easeInOut());
    connect(
        m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { apply(value.toReal()); });
    connect(m_animation, &QVariantAnimation::finished, this, &EdgeFadeTransition::settle);
}

void EdgeFadeTransition::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    m_animation->stop();
    const QWidget *stage = m_target->parentWidget();
    if (!Theme::animationsEnabled() || !stage || !stage->isVisible()) {
        settle();
        return;
    }
    if (shown) {
        setTargetVisible(true);
        // The widget takes its place at once, so that it moves in from the edge of that place.
        if (QLayout *layout = stage->layout())
            layout->activate();
    }
    // In place before the widget next paints, so that it never flashes in full.
    apply(m_presence);
    m_animation->setStartValue(m_presence);
    m_animation->setEndValue(shown ? 1.0 : 0.0);
    m_animation->start();
}

QPointF EdgeFadeTransition::offset() const
{
    const qreal distance = (1.0 - m_presence) * m_target->height();
    return QPointF(0, m_edge == Edge::top ? -distance : distance);
}

void EdgeFadeTransition::apply(qreal presence)
{
    m_presence = presence;
    if (!m_effect) {
        m_effect = new SlideFadeEffect;
        m_target->setGraphicsEffect(m_effect);
    }
    m_effect->setLook(offset(), m_presence);
}

void EdgeFadeTransition::settle()
{
    // At rest the widget is drawn directly: an effect costs a pixmap per frame, and the strip's
    // spinner repaints all the time.
    m_presence = m_shown ? 1.0 : 0.0;
    if (m_effect)
        m_target->setGraphicsEffect(nullptr);
    setTargetVisible(m_shown);
}

void EdgeFadeTransition::setTargetVisible(bool visible)
{
    // A child not hidden on purpose shows with its parent, even before it has been shown.
    const QWidget *parent = m_target->parentWidget();
    const bool wasVisible = parent ? m_target->isVisibleTo(parent) : !m_target->isHidden();
    if (wasVisible == visible)
        return;
    m_target->setVisible(visible);
    Q_EMIT visibilityChanged(visible);
}
