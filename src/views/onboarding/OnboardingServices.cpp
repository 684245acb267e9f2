/*
 * Gathers the shared services, the standard folder chooser and the given icon into one aggregate,
 * so the initialisers have to keep the order of the struct's members.
 */
#include "views/onboarding/OnboardingServices.h"

#include "index/TagIndexService.h"
#include "platform/login/LaunchAtLoginManager.h"
#include "services/SettingsService.h"
#include "services/TemplateSyncService.h"
#include "services/ToastManager.h"
#include "views/settings/FolderChooser.h"

OnboardingServices OnboardingServices::shared(const QIcon &appIcon)
{
    return {SettingsService::shared(), ToastManager::shared(), TagIndexService::shared(), TemplateSyncService::shared(),
        LaunchAtLoginManager::shared(), FolderChooser::standard(), appIcon};
}
