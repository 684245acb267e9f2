/*
 * Asks the sync service for its current list on every call and hands it to the settings, caching
 * nothing; both services are held by reference and must outlive this object.
 */
#include "services/TemplateLibrary.h"

#include "services/SettingsService.h"
#include "services/TemplateSyncService.h"

TemplateLibrary::TemplateLibrary(const SettingsService &settings, const TemplateSyncService &templateSync)
    : m_settings(settings)
    , m_templateSync(templateSync)
{
}

QList<ObsidianTemplate> TemplateLibrary::getAllTemplates() const
{
    return m_settings.getAllTemplates(m_templateSync.syncedTemplates());
}

ObsidianTemplate TemplateLibrary::getLastUsedTemplate() const
{
    return m_settings.getLastUsedTemplate(m_templateSync.syncedTemplates());
}
