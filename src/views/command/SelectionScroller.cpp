/*
 * Turns a row's position into a scroll bar value and runs a single reused animation towards it, or
 * sets the value directly when animations are off.
 */
#include "views/command/SelectionScroller.h"

#include "views/controls/Theme.h"

#include <QRect>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace {
constexpr int scrollDurationMs = 100;
} // namespace

SelectionScroller::SelectionScroller(QScrollArea *scrollArea)
    : QObject(scrollArea)
    , m_scrollArea(scrollArea)
{
    m_animation.setDuration(scrollDurationMs);
    m_animation.setEasingCurve(Theme::easeOut());
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { m_scrollArea->verticalScrollBar()->setValue(value.toInt()); });
}

void SelectionScroller::bringIntoView(const QRect &row, std::optional<ArrowDirection> direction)
{
    const int visible = m_scrollArea->viewport()->height();
    // For a row at 200 with height 30 and 100 visible, the target is 164 centred, 200 after a move
    // down and 130 after a move up.
    int target = row.center().y() - visible / 2;
    if (direction == ArrowDirection::down)
        target = row.top();
    else if (direction == ArrowDirection::up)
        target = row.bottom() + 1 - visible;
    QScrollBar *bar = m_scrollArea->verticalScrollBar();
    target = std::clamp(target, bar->minimum(), bar->maximum());

    // Stopped on both paths, since a running scroll would overwrite a value set directly.
    m_animation.stop();
    if (!Theme::animationsEnabled()) {
        bar->setValue(target);
        return;
    }
    m_animation.setStartValue(bar->value());
    m_animation.setEndValue(target);
    m_animation.start();
}

void SelectionScroller::jumpToTop()
{
    m_animation.stop();
    m_scrollArea->verticalScrollBar()->setValue(0);
}
