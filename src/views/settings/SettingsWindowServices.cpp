/*
 * Gathers the application-wide instances into one bundle of references; the bundle owns none of
 * them, so each must outlive the window that uses it.
 */
#include "views/settings/SettingsWindowServices.h"

#include "index/TagIndexService.h"
#include "platform/hotkey/GlobalHotkeyManager.h"
#include "platform/login/LaunchAtLoginManager.h"
#include "platform/update/UpdateManager.h"
#include "services/NotificationHub.h"
#include "services/SettingsService.h"
#include "services/TemplateSyncService.h"
#include "services/ToastManager.h"
#include "views/settings/FolderChooser.h"

SettingsWindowServices SettingsWindowServices::shared()
{
    // The values are matched by position and must keep the order in which the struct declares its
    // members.
    return {SettingsService::shared(), TagIndexService::shared(), LaunchAtLoginManager::shared(),
        UpdateManager::shared(), FolderChooser::standard(), GlobalHotkeyManager::shared(), NotificationHub::shared(),
        TemplateSyncService::shared(), ToastManager::shared()};
}
