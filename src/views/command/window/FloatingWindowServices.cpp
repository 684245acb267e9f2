/*
 * Gathers references to the shared service instances in one struct, in the order of its members.
 * It owns none of them, so they must outlive every holder of the struct.
 */
#include "views/command/window/FloatingWindowServices.h"

#include "index/TagIndexService.h"
#include "services/CommandService.h"
#include "services/NotificationHub.h"
#include "services/ObsidianService.h"
#include "services/SettingsService.h"
#include "services/TemplateSyncService.h"
#include "services/ToastManager.h"

FloatingWindowServices FloatingWindowServices::shared()
{
    return {SettingsService::shared(), TemplateSyncService::shared(), CommandService::shared(),
        ObsidianService::shared(), TagIndexService::shared(), ToastManager::shared(), NotificationHub::shared()};
}
