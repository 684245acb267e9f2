#pragma once
// The whole content of the settings window: a sidebar of the general screens and the slash
// commands, and a detail pane with the screen of the selected entry. It owns only the
// selection; every screen is built anew when its entry is chosen and reads its own settings.
// Toasts raised while the window is open show in its own overlay, along the detail pane's foot.
#include "views/settings/SettingsWindowServices.h"

#include <QList>
#include <QWidget>

class SettingsSidebarRow;
class ToastContainerView;

class SimpleSettingsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int sidebarWidth = 250;

    struct ItemIds {
        static constexpr char globalHotkey[] = "globalHotkey";
        static constexpr char obsidianVault[] = "obsidianVault";
        static constexpr char softwareUpdates[] = "softwareUpdates";
        static constexpr char other[] = "other";
    };

    struct Texts {
        static constexpr char general[] = "GENERAL";
        static constexpr char commands[] = "COMMANDS";
        static constexpr char globalHotkey[] = "Global Hotkey";
        static constexpr char obsidianVault[] = "Obsidian Vault";
        static constexpr char updates[] = "Updates";
        static constexpr char other[] = "Other";
    };

    // Any id is accepted: one that names no entry shows the hotkey screen with no row selected.
    SimpleSettingsView(
        const SettingsWindowServices &services, const QString &initialSelectedItem, QWidget *parent = nullptr);

    QString selectedItem() const { return m_selectedItem; }
    // What a click on a row does: selects the id and shows its screen, built anew.
    void setSelectedItem(const QString &itemId);

    QWidget *sidebar() const { return m_sidebar; }
    QList<SettingsSidebarRow *> rows() const { return m_rows; }
    QWidget *detailScreen() const { return m_detailScreen; }
    ToastContainerView *toastContainer() const { return m_toastContainer; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildSidebar();
    QWidget *createScreen(const QString &itemId);
    void showScreen();

    SettingsWindowServices m_services;
    QString m_selectedItem;
    QList<SettingsSidebarRow *> m_rows;
    QWidget *m_sidebar;
    QWidget *m_detailPane;
    QWidget *m_detailScreen = nullptr;
    ToastContainerView *m_toastContainer;
};
