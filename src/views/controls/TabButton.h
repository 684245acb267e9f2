#pragma once
// One tab of the tab strip: its symbols and title on a rounded background that shows the
// accent colour while selected and a faint gray while hovered. The whole padded area clicks.
#include "views/controls/PressableControl.h"
#include "views/controls/TabItem.h"

class ValueTransition;

class TabButton : public PressableControl {
    Q_OBJECT
public:
    explicit TabButton(const TabItem &tab, QWidget *parent = nullptr);

    const TabItem &tab() const { return m_tab; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected, int durationMs);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void lookChanged(LookChange change) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void moveLook(int durationMs);
    QColor targetBackground() const;
    QColor targetForeground() const;
    QColor targetSecondaryIcon() const;

    TabItem m_tab;
    bool m_selected = false;
    ValueTransition *m_background;
    ValueTransition *m_foreground;
    ValueTransition *m_secondaryIcon;
};
