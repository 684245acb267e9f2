#include "views/controls/CustomTabsView.h"

#include "views/controls/ArrowKeyNavigation.h"
#include "views/controls/TabButton.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
constexpr int selectionTransitionMs = 200;
constexpr int tabSpacing = 8;
constexpr int verticalPadding = 8;
} // namespace

CustomTabsView::CustomTabsView(QWidget *parent)
    : QScrollArea(parent)
    , m_strip(new QWidget)
    , m_row(new QHBoxLayout(m_strip))
    , m_arrows(new ArrowKeyNavigation(Qt::Horizontal, this))
{
    // The tabs take the focus; the strip itself is no stop for Tab.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    m_strip->setAutoFillBackground(false);
    m_row->setContentsMargins(0, verticalPadding, 0, verticalPadding);
    m_row->setSpacing(tabSpacing);
    m_row->addStretch(1);
    setWidget(m_strip);
}

void CustomTabsView::setTabs(const QList<TabItem> &tabs)
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_tabs = tabs;
    for (const TabItem &tab : tabs) {
        auto *button = new TabButton(tab, m_strip);
        button->setSelected(m_selectedTabId == tab.id, 0);
        connect(button, &TabButton::clicked, this, [this, id = tab.id] {
            select(id, selectionTransitionMs);
            Q_EMIT tabSelected(id);
        });
        m_row->insertWidget(int(m_buttons.size()), button);
        // A layout shows a child of a shown strip only from the event loop, and a hidden
        // button would not count in the strip's height taken below.
        button->show();
        m_buttons.append(button);
        // A tab reached by the keyboard comes into view.
        connect(button, &TabButton::clicked, this, [this, button] { ensureWidgetVisible(button); });
    }
    m_arrows->setItems({m_buttons.cbegin(), m_buttons.cend()});
    placeTabsInFocusChain();
    updateGeometry();
}

void CustomTabsView::placeTabsInFocusChain()
{
    // Made after the widgets around the strip, the tabs would come last; Tab visits them where
    // the strip stands, after the last stop before it.
    QWidget *previous = previousInFocusChain();
    while (previous != this && previous->focusPolicy() == Qt::NoFocus)
        previous = previous->previousInFocusChain();
    if (previous == this)
        return;
    for (TabButton *button : std::as_const(m_buttons))
        setTabOrder(std::exchange(previous, button), button);
}

void CustomTabsView::setSelectedTabId(std::optional<QUuid> id)
{
    select(id, 0);
}

void CustomTabsView::select(std::optional<QUuid> id, int durationMs)
{
    m_selectedTabId = id;
    for (TabButton *button : std::as_const(m_buttons))
        button->setSelected(id == button->tab().id, durationMs);
}

QSize CustomTabsView::sizeHint() const
{
    return m_strip->sizeHint();
}

QSize CustomTabsView::minimumSizeHint() const
{
    return {0, m_strip->sizeHint().height()};
}

void CustomTabsView::wheelEvent(QWheelEvent *event)
{
    // The strip only scrolls sideways, so an ordinary vertical wheel moves it too.
    QApplication::sendEvent(horizontalScrollBar(), event);
}
