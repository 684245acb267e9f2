#pragma once
// What the command line is checked against on every keystroke: the templates shown in the
// dropdown and the folder candidates of /recent, each with its "$name" patterns compiled.
// Both are read on first use and again after the settings, the synced templates or the vault
// folder change, so that typing never waits for the disk.
#include "models/ObsidianTemplate.h"
#include "services/ParameterNames.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class ObsidianService;
class SettingsService;
class TemplateSyncService;

class CommandLineCatalog : public QObject {
    Q_OBJECT
public:
    CommandLineCatalog(SettingsService &settings, TemplateSyncService &templateSync, ObsidianService &vault,
        QObject *parent = nullptr);

    // The stored templates, then the synced ones, that are shown in the dropdown.
    const QList<ObsidianTemplate> &visibleTemplates();
    const ParameterNames &visibleTemplateNames();
    // "All Folders", then the vault's top-level folders.
    const ParameterNames &folderCandidates();
    // The vault's top-level folders, as last listed.
    const QStringList &vaultFolders();
    // Lists the vault's folders again (when a list of folders opens).
    void refreshFolders();

private:
    void loadTemplates();

    SettingsService &m_settings;
    TemplateSyncService &m_templateSync;
    ObsidianService &m_vault;
    std::optional<QList<ObsidianTemplate>> m_visibleTemplates;
    ParameterNames m_visibleTemplateNames;
    std::optional<ParameterNames> m_folderCandidates;
    QStringList m_vaultFolders;
};
