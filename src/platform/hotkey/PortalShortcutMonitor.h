#pragma once
// The hotkey on Wayland: the desktop portal's GlobalShortcuts interface, where the desktop
// offers it. The desktop confirms the binding with the user and may change its keys; every
// activation counts as a press of the recorded hotkey.
#include "platform/hotkey/HotkeyMonitor.h"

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
    QString accessHelp() const override;
    QString inactiveReason() const override;

    static bool isOffered();

private Q_SLOTS:
    void onSessionCreated(uint response, const QVariantMap &results);
    void onActivated(
        const QDBusObjectPath &session, const QString &shortcutId, qulonglong timestamp, const QVariantMap &options);

private:
    QString requestPath(const QString &token) const;
    void bindShortcut();

    struct Hotkey {
        int keyCode;
        quint64 modifiers;
    };
    std::optional<Hotkey> m_hotkey;
    QString m_sessionHandle;
};
