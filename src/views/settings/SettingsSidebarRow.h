#pragma once
// One entry of the settings sidebar: a general screen (gray symbol and name) or a slash
// command (emoji, name and description). Its whole rounded rectangle takes the click, with
// the pointing-hand cursor and no hover look; the selected row is tinted with the accent.
#include "models/Command.h"
#include "views/controls/PressableControl.h"

class SettingsSidebarRow : public PressableControl {
    Q_OBJECT
public:
    static constexpr int cornerRadius = 8;

    SettingsSidebarRow(
        const QString &itemId, const QString &symbolName, const QString &title, QWidget *parent = nullptr);
    SettingsSidebarRow(Command command, QWidget *parent = nullptr);

    QString itemId() const { return m_itemId; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QColor backgroundColor() const;

protected:
    void lookChanged(LookChange) override { }
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_itemId;
    bool m_selected = false;
};
