/*
 * Keeps a cached on/off value in step with the login item. User requests and values read from the
 * system both pass through setIsEnabled, which stores the value before updateLaunchAtLogin
 * compares it with the login item; a value just read from there matches and changes nothing. A
 * failed change is reverted on a later event loop turn, and a successful one is saved and read
 * again after recheckDelay.
 */
#include "LaunchAtLoginManager.h"
#include "common/SharedInstance.h"

#include <QSettings>
#include <QTimer>
#include <cstdio>

LaunchAtLoginManager &LaunchAtLoginManager::shared()
{
    return SharedInstance<LaunchAtLoginManager>::current();
}

LaunchAtLoginManager::LaunchAtLoginManager(std::unique_ptr<LoginItem> loginItem, QObject *parent)
    : QObject(parent)
    , m_loginItem(std::move(loginItem))
{
    checkCurrentStatus();
}

void LaunchAtLoginManager::setIsEnabled(bool enabled)
{
    if (enabled == m_isEnabled)
        return;
    m_isEnabled = enabled;
    // Emitted before the system is asked, so a change that fails emits twice: the new value, then
    // the old.
    Q_EMIT isEnabledChanged(enabled);
    updateLaunchAtLogin(enabled);
}

void LaunchAtLoginManager::checkCurrentStatus()
{
    setIsEnabled(m_loginItem->isEnabled());
}

void LaunchAtLoginManager::syncWithSystemSettings()
{
    checkCurrentStatus();
}

void LaunchAtLoginManager::updateLaunchAtLogin(bool enable)
{
    if (enable == m_loginItem->isEnabled())
        return;
    const QString error = enable ? m_loginItem->registerItem() : m_loginItem->unregisterItem();
    if (!error.isEmpty()) {
        const QByteArray line = "Failed to update launch at login: " + error.toUtf8() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fflush(stdout);
        // The revert finds the system already matching, so it makes no further call.
        QTimer::singleShot(0, this, [this, enable] { setIsEnabled(!enable); });
        return;
    }
    QSettings().setValue(QLatin1String(settingsKey), enable);
    QTimer::singleShot(recheckDelay, this, &LaunchAtLoginManager::checkCurrentStatus);
}
