#pragma once
// Brings a widget in from one of its edges and takes it out to the same edge, fading it on
// the way, with the default animation (ease-in-out, 0.35 s). The widget is hidden only once it
// has gone; with animations off, or with nothing on screen to watch, it shows and hides at once.
#include <QObject>
#include <QPointF>
#include <QPointer>

class QVariantAnimation;
class QWidget;
class SlideFadeEffect;

class EdgeFadeTransition : public QObject {
    Q_OBJECT
public:
    enum class Edge { top, bottom };
    static constexpr int durationMs = 350;

    // The target is a child widget, shown or hidden from the start as given.
    EdgeFadeTransition(QWidget *target, Edge edge, bool shown);

    // Turning back halfway reverses from where the widget is drawn now.
    void setShown(bool shown);
    bool isShown() const { return m_shown; }

    // Where and how the widget is drawn now: its offset from its place and its opacity.
    QPointF offset() const;
    qreal opacity() const { return m_presence; }

Q_SIGNALS:
    // The widget has been shown, or hidden at the end of its removal.
    void visibilityChanged(bool visible);

private:
    void apply(qreal presence);
    void settle();
    void setTargetVisible(bool visible);

    QWidget *m_target;
    Edge m_edge;
    QVariantAnimation *m_animation;
    QPointer<SlideFadeEffect> m_effect;
    bool m_shown;
    // 0: gone to the edge and transparent; 1: in place and opaque.
    qreal m_presence;
};
