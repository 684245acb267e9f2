#pragma once
// Every note template the user has: the ones stored in the settings followed by the ones
// synced from the templates folder, and the one to use when none is named. GUI thread only,
// since the synced list belongs to it; a worker passes that list to SettingsService instead.
#include "models/ObsidianTemplate.h"

#include <QList>

class SettingsService;
class TemplateSyncService;

class TemplateLibrary {
public:
    TemplateLibrary(const SettingsService &settings, const TemplateSyncService &templateSync);

    // The stored templates, then the synced ones, whatever their dropdown visibility.
    QList<ObsidianTemplate> getAllTemplates() const;
    // Never fails: the last used visible template, else a fallback of the combined list.
    ObsidianTemplate getLastUsedTemplate() const;

private:
    const SettingsService &m_settings;
    const TemplateSyncService &m_templateSync;
};
