#pragma once
// The application's item in the panel's tray, holding the status menu. Where the desktop has
// no tray at start, the item says once on standard output how to reach the window instead,
// and appears when a tray does.
#include <QMenu>
#include <QObject>
#include <memory>

class QSystemTrayIcon;

class StatusItem : public QObject {
    Q_OBJECT
public:
    static constexpr char noTrayMessage[]
        = "No system tray on this desktop: Mirvale keeps running. Press the hotkey or run \"mirvale --toggle\" "
          "to show its window";

    explicit StatusItem(bool trayAvailable, QObject *parent = nullptr);
    ~StatusItem() override;

    QMenu *menu() const { return m_menu.get(); }
    void setMenu(std::unique_ptr<QMenu> menu);

Q_SIGNALS:
    // The item itself was clicked (not an entry of its menu).
    void clicked();

private:
    std::unique_ptr<QSystemTrayIcon> m_trayIcon;
    std::unique_ptr<QMenu> m_menu;
};
