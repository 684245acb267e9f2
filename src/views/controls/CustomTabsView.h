#pragma once
// A horizontally scrolling strip of tabs (no scroll bar) with one selected tab. A click
// selects the tab, cross-fading it in, and emits tabSelected() even for the selected one;
// setSelectedTabId() only redraws. No selection, or an unknown one, selects no tab.
#include "views/controls/TabItem.h"

#include <QList>
#include <QScrollArea>

#include <optional>

class ArrowKeyNavigation;
class QHBoxLayout;
class TabButton;

class CustomTabsView : public QScrollArea {
    Q_OBJECT
public:
    explicit CustomTabsView(QWidget *parent = nullptr);

    QList<TabItem> tabs() const { return m_tabs; }
    void setTabs(const QList<TabItem> &tabs);
    std::optional<QUuid> selectedTabId() const { return m_selectedTabId; }
    void setSelectedTabId(std::optional<QUuid> id);

    QList<TabButton *> tabButtons() const { return m_buttons; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void tabSelected(const QUuid &id);

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    void select(std::optional<QUuid> id, int durationMs);
    void placeTabsInFocusChain();

    QList<TabItem> m_tabs;
    std::optional<QUuid> m_selectedTabId;
    QList<TabButton *> m_buttons;
    QWidget *m_strip;
    QHBoxLayout *m_row;
    ArrowKeyNavigation *m_arrows;
};
