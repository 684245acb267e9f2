/*
 * Restarts one single-shot timer on each change of the vault setting, so a burst of edits leads to
 * a single follow(). That step compares the stored path with the path and status the index itself
 * reports, then builds the index, empties it with a reason or leaves it alone.
 */
#include "services/VaultIndexFollower.h"

#include "index/TagIndexService.h"
#include "services/ObsidianError.h"
#include "services/ObsidianService.h"
#include "services/SettingsService.h"

#include <QDir>
#include <QFileInfo>

VaultIndexFollower::VaultIndexFollower(SettingsService &settings, TagIndexService &tagIndex, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_tagIndex(tagIndex)
{
    m_settleTimer.setSingleShot(true);
    m_settleTimer.setInterval(settleDelay);
    connect(&m_settleTimer, &QTimer::timeout, this, &VaultIndexFollower::follow);
    connect(&m_settings, &SettingsService::settingChanged, this, [this](const QString &key) {
        if (key == QLatin1String(SettingsService::Keys::obsidianFolderPath))
            m_settleTimer.start();
    });
}

void VaultIndexFollower::follow()
{
    // A direct call does the work of a pending run, so that run is dropped.
    m_settleTimer.stop();
    const QString vaultPath = m_settings.obsidianFolderPath().value_or(QString());
    QString problem;
    if (vaultPath.isEmpty()) {
        problem = ObsidianError(ObsidianError::noFolderPath).description();
    } else if (!QFileInfo(vaultPath).isAbsolute()) {
        // A relative path would name a folder below wherever the program was started.
        problem = ObsidianError(ObsidianError::folderNotFound, vaultPath).description();
    } else {
        try {
            ObsidianService::validateFolder(vaultPath);
        } catch (const ObsidianError &error) {
            problem = error.description();
        }
    }
    if (!problem.isEmpty()) {
        // Skipped only when the index is already empty and shows this same reason; a new reason
        // still goes through.
        if (!m_tagIndex.indexedVaultPath().isEmpty() || m_tagIndex.indexStatus() != IndexStatus::error(problem))
            m_tagIndex.forgetVault(problem);
        return;
    }
    // Cleaned on both sides, so "/notes/" and "/notes" count as one folder and cause no rebuild.
    if (QDir::cleanPath(m_tagIndex.indexedVaultPath()) != QDir::cleanPath(vaultPath))
        m_tagIndex.buildIndex(vaultPath);
}
