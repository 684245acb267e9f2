#pragma once
// The working state of the /new_note templates screen and its write-through rules: the
// list of regular and synced templates, the selection and the editor's two texts. Every
// edit is stored at once; a synced template's text goes only to its own file.
#include "models/ObsidianTemplate.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class SettingsService;
class TemplateSyncService;

class TemplatesScreenState : public QObject {
    Q_OBJECT
public:
    TemplatesScreenState(SettingsService &settings, TemplateSyncService &templateSync, QObject *parent = nullptr);

    QString templatesFolderPath() const { return m_templatesFolderPath; }
    // Regular templates first, then the synced ones.
    const QList<ObsidianTemplate> &templates() const { return m_templates; }
    std::optional<QUuid> selectedTemplateId() const { return m_selectedTemplateId; }
    // The first template with the selected id; nullptr when none has it.
    const ObsidianTemplate *shownTemplate() const;
    QString editingTemplateName() const { return m_editingTemplateName; }
    QString editingTemplateContent() const { return m_editingTemplateContent; }
    // Neither the last template nor a synced one can be deleted here.
    bool canDeleteShownTemplate() const;
    // Why the shown template is not written at all (a synced link); empty when it can be saved.
    QString readOnlyReason() const;
    // Why the shown synced template's last edit was not written, until a write succeeds.
    std::optional<QString> saveError() const;

    // Reads the settings and the synced list again, keeping a selection that still exists.
    void load();
    // A typed or picked folder: stored, then the synced templates are read from it.
    void setTemplatesFolderPath(const QString &path);
    void selectTemplate(const QUuid &id);
    // The user's edits of the shown template.
    void editName(const QString &name);
    void editContent(const QString &content);
    void setShowInDropdown(bool showInDropdown);
    void deleteShownTemplate();
    // Appends a new template, selects it and stores it.
    void addTemplate(const ObsidianTemplate &entry);

Q_SIGNALS:
    void templatesFolderPathChanged();
    // The list changed (names, kinds or membership).
    void templatesChanged();
    // Another template is shown; its texts are loaded.
    void selectionChanged();
    // The shown template's texts changed without the user typing (its file was edited).
    void editingTextsReloaded();
    void saveErrorChanged();

private:
    void save();
    void followTemplatesFolder();
    void writeSyncedTemplate(const ObsidianTemplate &entry);
    void takeSyncedTemplates();
    void selectFallback();
    void applySelection(std::optional<QUuid> id);
    void showNewSelection(std::optional<QUuid> id);
    bool loadEditingTexts();
    ObsidianTemplate *findShownTemplate();
    void setSaveError(std::optional<QUuid> id, const QString &message);

    SettingsService &m_settings;
    TemplateSyncService &m_templateSync;
    QString m_templatesFolderPath;
    QString m_obsidianTemplate;
    QList<ObsidianTemplate> m_templates;
    std::optional<QUuid> m_selectedTemplateId;
    QString m_editingTemplateName;
    QString m_editingTemplateContent;
    // Each synced template's file text as last taken from the service: an unsaved edit of
    // the screen survives a reload only while its file still holds that text.
    QHash<QUuid, QString> m_syncedFileTexts;
    // Changes of the synced list are taken in only once the screen has loaded.
    bool m_loaded = false;
    std::optional<QUuid> m_saveErrorTemplateId;
    QString m_saveErrorMessage;
};
