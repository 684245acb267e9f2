// The shared vault and command services are built here rather than in services/, because the
// vault service opens notes through the desktop's URL opener, which the services never see.
#include "index/TagIndexService.h"
#include "platform/UrlOpener.h"
#include "services/CommandService.h"
#include "services/ObsidianService.h"
#include "services/SettingsService.h"
#include "services/TemplateSyncService.h"
#include "services/ToastManager.h"

ObsidianService &ObsidianService::shared()
{
    // Never destroyed: it lives until the process ends, like every shared service.
    static ObsidianService *instance = new ObsidianService(SettingsService::shared(), ToastManager::shared(),
        TemplateSyncService::shared(), TagIndexService::shared(), &UrlOpener::open);
    return *instance;
}

CommandService &CommandService::shared()
{
    static CommandService *instance = new CommandService(
        SettingsService::shared(), TemplateSyncService::shared(), ObsidianService::shared(), ToastManager::shared());
    return *instance;
}
