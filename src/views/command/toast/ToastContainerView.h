#pragma once
// Shows the toast manager's current toast at the bottom of the area it covers, sliding up
// and fading in, and sliding down and fading out when it goes (0.3 s ease-in-out). Only the
// banner takes the pointer; the rest of the area lets clicks through to what lies beneath.
#include "models/Toast.h"

#include <QList>
#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;
class ToastManager;
class ToastView;

class ToastContainerView : public QWidget {
    Q_OBJECT
public:
    explicit ToastContainerView(ToastManager &manager, QWidget *parent = nullptr);

    // The banner of the current toast; null while there is none (a leaving banner is not current).
    ToastView *currentToastView() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Banner {
        ToastView *view;
        QGraphicsOpacityEffect *opacity;
        QVariantAnimation *motion;
        qreal progress;
        bool leaving;
    };

    Banner *bannerOf(const ToastView *view);
    void currentToastChanged();
    void addBanner(const Toast &toast);
    // Towards progress 1 (resting on the bottom edge) or 0 (below it, then removed if leaving).
    void slide(ToastView *view, qreal progress);
    void remove(ToastView *view);
    void place(const Banner &banner);
    void updateMask();

    ToastManager &m_manager;
    QList<Banner> m_banners;
};
