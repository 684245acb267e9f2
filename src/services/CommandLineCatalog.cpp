/*
 * Holds two caches, templates with their names and folder candidates with the plain folder list,
 * each filled by the first getter that needs it. In each pair only one member is optional, and it
 * stands for both: the getters test it even when they return the other. Change signals merely
 * reset it, which leaves the reading to the next getter.
 */
#include "services/CommandLineCatalog.h"

#include "services/ObsidianService.h"
#include "services/SettingsService.h"
#include "services/TemplateLibrary.h"
#include "services/TemplateSyncService.h"

CommandLineCatalog::CommandLineCatalog(
    SettingsService &settings, TemplateSyncService &templateSync, ObsidianService &vault, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_templateSync(templateSync)
    , m_vault(vault)
{
    connect(&m_settings, &SettingsService::settingChanged, this, [this](const QString &key) {
        if (key == QLatin1String(SettingsService::Keys::obsidianTemplates)
            || key == QLatin1String(SettingsService::Keys::syncedTemplatePreferences))
            m_visibleTemplates.reset();
        else if (key == QLatin1String(SettingsService::Keys::obsidianFolderPath))
            m_folderCandidates.reset();
    });
    connect(
        &m_templateSync, &TemplateSyncService::syncedTemplatesChanged, this, [this] { m_visibleTemplates.reset(); });
}

// The reference points into the cache, and a reset destroys the list, so callers must not keep it
// across a change of the settings or the synced templates.
const QList<ObsidianTemplate> &CommandLineCatalog::visibleTemplates()
{
    if (!m_visibleTemplates)
        loadTemplates();
    return *m_visibleTemplates;
}

const ParameterNames &CommandLineCatalog::visibleTemplateNames()
{
    if (!m_visibleTemplates)
        loadTemplates();
    return m_visibleTemplateNames;
}

const ParameterNames &CommandLineCatalog::folderCandidates()
{
    if (!m_folderCandidates)
        refreshFolders();
    return *m_folderCandidates;
}

const QStringList &CommandLineCatalog::vaultFolders()
{
    if (!m_folderCandidates)
        refreshFolders();
    return m_vaultFolders;
}

void CommandLineCatalog::refreshFolders()
{
    m_vaultFolders = m_vault.listVaultFolders();
    // The entry for all folders is added to the candidates only: vault folders Home and Work give
    // three candidates but two entries in m_vaultFolders.
    m_folderCandidates = ParameterNames(QStringList {ObsidianService::allFoldersName()} + m_vaultFolders);
}

void CommandLineCatalog::loadTemplates()
{
    QList<ObsidianTemplate> visible;
    QStringList names;
    for (const ObsidianTemplate &entry : TemplateLibrary(m_settings, m_templateSync).getAllTemplates()) {
        if (!entry.showInDropdown)
            continue;
        // Both lists grow in the same pass, so a name and its template have the same position in
        // them.
        visible.append(entry);
        names.append(entry.name);
    }
    m_visibleTemplates = std::move(visible);
    m_visibleTemplateNames = ParameterNames(std::move(names));
}
