#pragma once
// Keeps the templates synced from the templates folder: one per top-level .md file,
// reloaded when the folder changes, and writes an edited template back to its file.
// GUI thread only.
#include "models/ObsidianTemplate.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <memory>

class QFileSystemWatcher;
class SettingsService;

class TemplateSyncService : public QObject {
    Q_OBJECT
public:
    static TemplateSyncService &shared();
    // Loads the synced templates and starts watching the folder named in the settings.
    explicit TemplateSyncService(SettingsService &settings, QObject *parent = nullptr);
    ~TemplateSyncService() override;

    // Sorted by name in code-point order.
    const QList<ObsidianTemplate> &syncedTemplates() const { return m_syncedTemplates; }

    void loadSyncedTemplates();
    // (Re)starts watching the folder; with no folder set, a running watcher keeps running.
    void startMonitoring();
    // Writes the template's content to its file, unless the file no longer holds the listed
    // text (then the list is reloaded). Throws TemplateSyncError.
    void saveTemplate(const ObsidianTemplate &entry);
    // Replaces the listed template with the same identifier (edits of the templates screen).
    void replaceSyncedTemplate(const ObsidianTemplate &entry);
    // Why a listed template is shown but never written (a symbolic link); empty when it can be saved.
    QString readOnlyReason(const QUuid &id) const;

    // The first 16 bytes of the SHA-256 digest of the path's UTF-8 bytes.
    static QUuid identifierForPath(const QString &filePath);

Q_SIGNALS:
    void syncedTemplatesChanged();

private:
    void setSyncedTemplates(QList<ObsidianTemplate> templates);
    void onFolderChanged();
    void watchFolderOrAncestor();
    void watchListedFiles();
    const ObsidianTemplate *listedTemplate(const QUuid &id) const;
    QString checkedWritablePath(const ObsidianTemplate &entry) const;

    SettingsService &m_settings;
    QList<ObsidianTemplate> m_syncedTemplates;
    QSet<QUuid> m_linkedTemplates;
    std::unique_ptr<QFileSystemWatcher> m_folderMonitor;
    // The folder the monitor follows: watched while it is there, else through its nearest ancestor.
    QString m_monitoredFolder;
};
