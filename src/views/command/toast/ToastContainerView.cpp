/*
 * Turns changes of the manager's current toast into banners that slide and fade at the bottom
 * edge. A change marks the outdated banner as leaving and adds a new one, so several can be on
 * screen while at most one is current. Each banner's progress, from 0 to 1, determines both its
 * position and its opacity through place, which also updates the click mask. A leaving banner is
 * dropped once its motion ends, or at once when animations are off.
 */
#include "views/command/toast/ToastContainerView.h"

#include "services/ToastManager.h"
#include "views/command/toast/ToastView.h"
#include "views/controls/Theme.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

namespace {

constexpr int slideMs = 300;

} // namespace

ToastContainerView::ToastContainerView(ToastManager &manager, QWidget *parent)
    : QWidget(parent)
    , m_manager(manager)
{
    connect(&manager, &ToastManager::currentToastChanged, this, &ToastContainerView::currentToastChanged);
    // Without a banner yet, the whole area lets clicks through.
    updateMask();
    // Picks up a toast that was already current before the signal was connected.
    currentToastChanged();
}

ToastView *ToastContainerView::currentToastView() const
{
    for (const Banner &banner : m_banners) {
        if (!banner.leaving)
            return banner.view;
    }
    return nullptr;
}

// The pointer refers into m_banners, so it must not be kept across an append or a removal.
ToastContainerView::Banner *ToastContainerView::bannerOf(const ToastView *view)
{
    for (Banner &banner : m_banners) {
        if (banner.view == view)
            return &banner;
    }
    return nullptr;
}

void ToastContainerView::currentToastChanged()
{
    const std::optional<Toast> toast = m_manager.currentToast();
    // Collected first, because with animations off slide removes the banner straight away, which
    // would upset a loop still running over m_banners.
    QList<ToastView *> leaving;
    for (Banner &banner : m_banners) {
        if (!banner.leaving && (!toast || banner.view->toast() != *toast)) {
            banner.leaving = true;
            leaving << banner.view;
        }
    }
    for (ToastView *view : std::as_const(leaving))
        slide(view, 0);
    if (toast && !currentToastView())
        addBanner(*toast);
}

void ToastContainerView::addBanner(const Toast &toast)
{
    auto *view = new ToastView(toast, this);
    connect(view, &ToastView::dismissRequested, &m_manager, &ToastManager::dismiss);
    auto *opacity = new QGraphicsOpacityEffect(view);
    view->setGraphicsEffect(opacity);
    auto *motion = new QVariantAnimation(view);
    motion->setDuration(slideMs);
    motion->setEasingCurve(Theme::easeInOut());
    // The handlers capture the view and look its banner up each time, since entries move within
    // the list as others come and go.
    connect(motion, &QVariantAnimation::valueChanged, view, [this, view](const QVariant &value) {
        if (Banner *banner = bannerOf(view)) {
            banner->progress = value.toReal();
            place(*banner);
        }
    });
    // Sliding in finishes too, so only a banner marked as leaving is removed.
    connect(motion, &QVariantAnimation::finished, view, [this, view] {
        if (const Banner *banner = bannerOf(view); banner && banner->leaving)
            remove(view);
    });
    m_banners.append({view, opacity, motion, 0, false});
    view->show();
    // Puts the banner below the edge at opacity 0 before its first paint, so it does not flash in
    // full.
    place(m_banners.last());
    slide(view, 1);
}

// The view must still have an entry in m_banners. Motion starts from the current progress, so a
// banner dismissed at 0.4 slides out from 0.4 rather than jumping to 1.
void ToastContainerView::slide(ToastView *view, qreal progress)
{
    Banner *banner = bannerOf(view);
    banner->motion->stop();
    if (Theme::animationsEnabled()) {
        banner->motion->setStartValue(banner->progress);
        banner->motion->setEndValue(progress);
        banner->motion->start();
        return;
    }
    banner->progress = progress;
    place(*banner);
    // Has to come last, as removal makes the banner pointer invalid.
    if (banner->leaving)
        remove(view);
}

void ToastContainerView::remove(ToastView *view)
{
    m_banners.removeIf([view](const Banner &banner) { return banner.view == view; });
    // Deletion is deferred because this can run inside the finished signal of the view's own child
    // animation.
    view->deleteLater();
    updateMask();
}

void ToastContainerView::place(const Banner &banner)
{
    // progress 1 rests on the bottom edge; 0 lies just below it, out of sight.
    const int preferred = banner.view->heightForWidth(width());
    // heightForWidth gives -1 when the height does not depend on the width; the size hint serves
    // then.
    const int height = preferred > 0 ? preferred : banner.view->sizeHint().height();
    // In an area 200 high, a banner of 60 at progress 0.5 has its top at 170, and at progress 1 at
    // 140.
    const int top = this->height() - int(height * banner.progress);
    banner.view->setGeometry(0, top, width(), height);
    banner.opacity->setOpacity(banner.progress);
    updateMask();
}

void ToastContainerView::updateMask()
{
    QRegion region;
    for (const Banner &banner : std::as_const(m_banners))
        region += banner.view->geometry().intersected(rect());
    // An empty region would mean no mask at all; an off-screen pixel takes nothing instead.
    setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region);
}

void ToastContainerView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new width can change a banner's height, and the bottom edge moves, so leaving banners are
    // placed again too, at their present progress.
    for (const Banner &banner : std::as_const(m_banners))
        place(banner);
}
