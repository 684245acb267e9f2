#pragma once
// The hotkey on a Wayland session: the desktop portal's GlobalShortcuts interface, where the
// desktop offers it, also for a program that Qt runs on Xwayland, whose key grabs see only
// keys sent to X11 windows. The desktop confirms the binding with the user and may change its
// keys; the hotkey is bound only once it has answered, and every activation counts as a press
// of the recorded hotkey.
#include "platform/hotkey/HotkeyMonitor.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariantMap>
#include <optional>

class PortalShortcutMonitor : public HotkeyMonitor {
    Q_OBJECT
public:
    explicit PortalShortcutMonitor(QObject *parent = nullptr);

    bool isTrusted(int keyCode, quint64 modifiers) override;
    bool start(int keyCode, quint64 modifiers) override;
    void stop() override;
    bool isBound() const override { return m_bound; }
    QString accessHelp() const override;
    QString inactiveReason() const override;

    static bool isOffered();
    // XDG_SESSION_TYPE is "wayland" or WAYLAND_DISPLAY is set, whatever platform Qt runs on.
    static bool isWaylandSession();
    static constexpr char notBoundText[] = "Not active: the desktop has not bound the shortcut";

private Q_SLOTS:
    void onSessionCreated(uint response, const QVariantMap &results);
    void onShortcutsBound(uint response, const QVariantMap &results);
    void onActivated(const QDBusMessage &activation);

private:
    QString requestPath(const QString &token) const;
    void bindShortcut();

    struct Hotkey {
        int keyCode;
        quint64 modifiers;
    };
    std::optional<Hotkey> m_hotkey;
    QString m_sessionHandle;
    bool m_bound = false;
};
