/*
 * Binds the environment to the shared services of the running program; the values are matched by
 * position, so their order must follow the fields of the struct.
 */
#include "AppEnvironment.h"

#include "index/TagIndexService.h"
#include "platform/hotkey/GlobalHotkeyManager.h"
#include "platform/update/UpdateManager.h"
#include "services/NotificationHub.h"
#include "services/SettingsService.h"
#include "services/TemplateSyncService.h"
#include "services/ToastManager.h"

#include <QSystemTrayIcon>

AppEnvironment AppEnvironment::shared()
{
    // Settings, toasts and hub are fetched at once, while the lambdas put off their shared() call
    // until they are invoked. Tray availability is read once, so a tray that appears later does
    // not change it.
    return {
        SettingsService::shared(),
        ToastManager::shared(),
        NotificationHub::shared(),
        []() -> GlobalHotkeyManager & { return GlobalHotkeyManager::shared(); },
        [] { TemplateSyncService::shared(); },
        [](const QString &vaultPath) { TagIndexService::shared().buildIndex(vaultPath); },
        []() -> UpdateManager & { return UpdateManager::shared(); },
        AppWindowFactories::standard(),
        QSystemTrayIcon::isSystemTrayAvailable(),
    };
}
