#pragma once
// Publishes whether the application starts at login and changes it on request. The
// system's login item is the truth: the value is re-read from it after each change.
// GUI thread only.
#include "platform/login/LoginItem.h"

#include <QObject>
#include <chrono>
#include <memory>

class LaunchAtLoginManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setIsEnabled NOTIFY isEnabledChanged)
public:
    static constexpr char settingsKey[] = "LaunchAtLogin";
    static constexpr std::chrono::milliseconds recheckDelay {500};

    static LaunchAtLoginManager &shared();
    explicit LaunchAtLoginManager(std::unique_ptr<LoginItem> loginItem, QObject *parent = nullptr);

    bool isEnabled() const { return m_isEnabled; }
    // Every assignment that changes the value asks the system for the change.
    void setIsEnabled(bool enabled);

    void checkCurrentStatus();
    // Called when a screen showing the value appears or the application becomes active.
    void syncWithSystemSettings();

Q_SIGNALS:
    void isEnabledChanged(bool enabled);

private:
    void updateLaunchAtLogin(bool enable);

    std::unique_ptr<LoginItem> m_loginItem;
    bool m_isEnabled = false;
};
