/*
 * Holds the screen's working list of regular and synced templates together with the selected id,
 * the texts being edited and the last failed save. Edits of regular templates go to the settings
 * through save(), and the text of a synced one goes to its file through writeSyncedTemplate.
 * Changes published by the sync service come back through takeSyncedTemplates, which merges them
 * into the list. load() has to run first, since until then such changes are ignored. A call to the
 * service can lead to that merge before it returns, so pointers into the list must not be used
 * after one.
 */
#include "views/settings/TemplatesScreenState.h"

#include "common/ConsoleLog.h"
#include "common/LoggingCategories.h"
#include "services/SettingsService.h"
#include "services/TemplateSyncError.h"
#include "services/TemplateSyncService.h"

#include <QFileInfo>
#include <algorithm>

namespace {

struct Texts {
    static QString couldNotSave(const QString &fileName, const QString &reason)
    {
        return QStringLiteral("Could not save %1: %2").arg(fileName, reason);
    }
};

// The result points into the given list and is valid only while that list lives and stays
// unchanged; it is null when no entry has the id.
const ObsidianTemplate *findById(const QList<ObsidianTemplate> &templates, const QUuid &id)
{
    const auto found = std::find_if(
        templates.cbegin(), templates.cend(), [&id](const ObsidianTemplate &entry) { return entry.id == id; });
    return found == templates.cend() ? nullptr : &*found;
}

// Skips regular entries, so one with the same id is not mistaken for the screen's copy of a synced
// template.
const ObsidianTemplate *findSynced(const QList<ObsidianTemplate> &templates, const QUuid &id)
{
    const auto found = std::find_if(templates.cbegin(), templates.cend(),
        [&id](const ObsidianTemplate &entry) { return entry.isSynced() && entry.id == id; });
    return found == templates.cend() ? nullptr : &*found;
}

} // namespace

TemplatesScreenState::TemplatesScreenState(
    SettingsService &settings, TemplateSyncService &templateSync, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_templateSync(templateSync)
{
    connect(&m_templateSync, &TemplateSyncService::syncedTemplatesChanged, this,
        &TemplatesScreenState::takeSyncedTemplates);
}

// Null when nothing is selected, and also when the selected id has left the list.
const ObsidianTemplate *TemplatesScreenState::shownTemplate() const
{
    return m_selectedTemplateId ? findById(m_templates, *m_selectedTemplateId) : nullptr;
}

ObsidianTemplate *TemplatesScreenState::findShownTemplate()
{
    return const_cast<ObsidianTemplate *>(shownTemplate());
}

// The count includes synced templates: one regular and one synced are enough to delete the regular
// one.
bool TemplatesScreenState::canDeleteShownTemplate() const
{
    const ObsidianTemplate *shown = shownTemplate();
    return m_templates.size() >= 2 && shown && !shown->isSynced();
}

QString TemplatesScreenState::readOnlyReason() const
{
    const ObsidianTemplate *shown = shownTemplate();
    return shown && shown->isSynced() ? m_templateSync.readOnlyReason(shown->id) : QString();
}

// The error is kept while another template is selected and is returned again once its own template
// is back.
std::optional<QString> TemplatesScreenState::saveError() const
{
    if (!m_saveErrorTemplateId || m_saveErrorTemplateId != m_selectedTemplateId)
        return std::nullopt;
    return m_saveErrorMessage;
}

void TemplatesScreenState::load()
{
    // The folder first: the saves that loading the texts may run store it again.
    const QString previousFolder = m_templatesFolderPath;
    m_templatesFolderPath = m_settings.templatesFolderPath().value_or(QString());
    m_obsidianTemplate = m_settings.obsidianTemplate();
    m_templates = m_settings.obsidianTemplates() + m_templateSync.syncedTemplates();
    // Remembers the text each file held when the screen copied it. takeSyncedTemplates compares
    // against this to tell a changed file from an unsaved edit.
    m_syncedFileTexts.clear();
    for (const ObsidianTemplate &entry : m_templateSync.syncedTemplates())
        m_syncedFileTexts.insert(entry.id, entry.content);
    // Set before the signals and calls below, so that what the service publishes during them is
    // taken in.
    m_loaded = true;
    Q_EMIT templatesChanged();

    // A selection that still exists is kept, and its editor is refilled only if a text differs.
    // Otherwise a new selection is made, which builds a new editor.
    if (m_selectedTemplateId && shownTemplate()) {
        if (loadEditingTexts())
            Q_EMIT editingTextsReloaded();
    } else {
        selectFallback();
    }

    // On the first load the previous path is empty, so a stored folder counts as a change and
    // monitoring starts. Showing the screen again with the same folder does not restart it.
    if (m_templatesFolderPath != previousFolder) {
        Q_EMIT templatesFolderPathChanged();
        followTemplatesFolder();
    }
}

void TemplatesScreenState::setTemplatesFolderPath(const QString &path)
{
    if (path == m_templatesFolderPath)
        return;
    m_templatesFolderPath = path;
    Q_EMIT templatesFolderPathChanged();
    followTemplatesFolder();
}

// The path is stored first because neither of the two service calls is given it.
void TemplatesScreenState::followTemplatesFolder()
{
    save();
    m_templateSync.loadSyncedTemplates();
    m_templateSync.startMonitoring();
}

void TemplatesScreenState::selectTemplate(const QUuid &id)
{
    applySelection(id);
}

void TemplatesScreenState::editName(const QString &name)
{
    ObsidianTemplate *shown = findShownTemplate();
    if (!shown)
        return;
    m_editingTemplateName = name;
    shown->name = name;
    // A synced template is named by its file; its name is never edited.
    if (!shown->isSynced())
        save();
    // The tabs show the names, so they have to follow each edit. editContent needs no such signal,
    // as no tab shows the content.
    Q_EMIT templatesChanged();
}

void TemplatesScreenState::editContent(const QString &content)
{
    ObsidianTemplate *shown = findShownTemplate();
    if (!shown)
        return;
    // Both copies are updated before the write. If the service then publishes this same text,
    // takeSyncedTemplates finds no difference and does not reload the editor while the user types.
    m_editingTemplateContent = content;
    shown->content = content;
    // A copy: the write reloads the list when the file changed meanwhile.
    if (const ObsidianTemplate edited = *shown; edited.isSynced())
        writeSyncedTemplate(edited);
    else
        save();
}

void TemplatesScreenState::setShowInDropdown(bool showInDropdown)
{
    ObsidianTemplate *shown = findShownTemplate();
    if (!shown)
        return;
    shown->showInDropdown = showInDropdown;
    // The choice for a synced template is stored under its id; save() then passes it on to the
    // service's list as well.
    if (shown->isSynced())
        m_settings.setSyncedTemplateShowInDropdown(shown->id, showInDropdown);
    save();
}

void TemplatesScreenState::deleteShownTemplate()
{
    if (!canDeleteShownTemplate())
        return;
    // Copied because showNewSelection overwrites the selected id.
    const QUuid id = *m_selectedTemplateId;
    m_templates.removeIf([&id](const ObsidianTemplate &entry) { return entry.id == id; });
    // Here the selected id is already gone from the list, so listeners find no shown template
    // until showNewSelection picks the next one.
    Q_EMIT templatesChanged();
    showNewSelection(m_templates.isEmpty() ? std::nullopt : std::optional<QUuid>(m_templates.first().id));
}

void TemplatesScreenState::addTemplate(const ObsidianTemplate &entry)
{
    // Goes to the end, after any synced templates; the next merge in takeSyncedTemplates puts the
    // regular ones first again.
    m_templates.append(entry);
    Q_EMIT templatesChanged();
    showNewSelection(entry.id);
}

// Deleting and adding store the list with the new selection before its texts are loaded.
void TemplatesScreenState::showNewSelection(std::optional<QUuid> id)
{
    // Set before save(), which records the selected id as the last used one.
    m_selectedTemplateId = id;
    save();
    loadEditingTexts();
    Q_EMIT selectionChanged();
}

void TemplatesScreenState::save()
{
    m_settings.setTemplatesFolderPath(m_templatesFolderPath);
    m_settings.setObsidianTemplate(m_obsidianTemplate);
    m_settings.setObsidianTemplates(m_templates);
    // Only the Enable state goes to the service's list: the texts there are the files'
    // own, and a stale copy of the screen must never stand in for a newer file.
    QList<ObsidianTemplate> switched;
    for (const ObsidianTemplate &entry : std::as_const(m_templates)) {
        if (!entry.isSynced())
            continue;
        const ObsidianTemplate *listed = findById(m_templateSync.syncedTemplates(), entry.id);
        if (listed && listed->showInDropdown != entry.showInDropdown) {
            // Starts from the service's entry. If its text is B and the screen still holds A with
            // the box switched off, the entry passed on has text B and the box off.
            ObsidianTemplate updated = *listed;
            updated.showInDropdown = entry.showInDropdown;
            switched.append(updated);
        }
    }
    // Done after the loop over m_templates, because replacing an entry can publish a change that
    // replaces that very list.
    for (const ObsidianTemplate &entry : std::as_const(switched))
        m_templateSync.replaceSyncedTemplate(entry);
    // With nothing selected, the id stored earlier stays and can still serve selectFallback.
    if (m_selectedTemplateId)
        m_settings.setLastUsedTemplateId(m_selectedTemplateId);
}

void TemplatesScreenState::writeSyncedTemplate(const ObsidianTemplate &entry)
{
    try {
        m_templateSync.saveTemplate(entry);
        // A successful write clears only this template's error; one that belongs to another
        // template stays.
        if (m_saveErrorTemplateId == entry.id)
            setSaveError(std::nullopt, QString());
    } catch (const TemplateSyncError &error) {
        // A failed write is explained by the underlying error where there is one; other cases use
        // the error's own description.
        const QString reason = error.errorCase() == TemplateSyncError::writeError && !error.underlyingError().isEmpty()
            ? error.underlyingError()
            : error.description();
        // Only the file name is shown: a failure for /notes/daily.md reads "Could not save
        // daily.md:" and then the reason.
        const QString message = Texts::couldNotSave(QFileInfo(entry.type.filePath()).fileName(), reason);
        ConsoleLog::line(lcSimpleObsidianSettingsView(), message);
        setSaveError(entry.id, message);
    }
}

// Every published change of the synced list is taken in: the files are the truth. The
// screen's own text of a synced template stays only while its file still holds the text
// it was edited from (an edit whose write failed).
void TemplatesScreenState::takeSyncedTemplates()
{
    // Before the first load there is nothing to merge, and load() reads the service's list itself.
    if (!m_loaded)
        return;
    QList<ObsidianTemplate> next;
    for (const ObsidianTemplate &entry : std::as_const(m_templates)) {
        if (!entry.isSynced())
            next.append(entry);
    }
    QHash<QUuid, QString> fileTexts;
    bool keptError = false;
    for (const ObsidianTemplate &listed : m_templateSync.syncedTemplates()) {
        fileTexts.insert(listed.id, listed.content);
        ObsidianTemplate taken = listed;
        const ObsidianTemplate *mine = findSynced(m_templates, listed.id);
        const auto known = m_syncedFileTexts.constFind(listed.id);
        // If the file holds A and writing the edit B failed, the listed text is still A, so B and
        // its error are kept. Once the file holds C, C replaces B and the error goes.
        const bool fileUnchanged = known != m_syncedFileTexts.cend() && *known == listed.content;
        if (mine && fileUnchanged)
            taken.content = mine->content;
        if (m_saveErrorTemplateId == listed.id && fileUnchanged)
            keptError = true;
        next.append(taken);
    }
    // Replaced as a whole, so files that are no longer listed are forgotten.
    m_syncedFileTexts = fileTexts;
    // The error no longer applies once its file has changed or left the list.
    if (m_saveErrorTemplateId && !keptError)
        setSaveError(std::nullopt, QString());
    if (next != m_templates) {
        m_templates = next;
        Q_EMIT templatesChanged();
    }

    const ObsidianTemplate *shown = shownTemplate();
    // The shown template went away with its file, so another one is selected, and that brings its
    // own texts.
    if (!shown) {
        selectFallback();
        return;
    }
    if (shown->name != m_editingTemplateName || shown->content != m_editingTemplateContent) {
        // Loading the file's text writes nothing back.
        m_editingTemplateName = shown->name;
        m_editingTemplateContent = shown->content;
        Q_EMIT editingTextsReloaded();
    }
}

// Tries the last used template, then the first in the list, and selects nothing when the list is
// empty.
void TemplatesScreenState::selectFallback()
{
    const std::optional<QUuid> lastUsed = m_settings.lastUsedTemplateId();
    if (lastUsed && findById(m_templates, *lastUsed))
        applySelection(lastUsed);
    else
        applySelection(m_templates.isEmpty() ? std::nullopt : std::optional<QUuid>(m_templates.first().id));
}

void TemplatesScreenState::applySelection(std::optional<QUuid> id)
{
    // Also covers no selection followed by no selection, so an empty list does not rebuild the
    // editor again and again.
    if (id == m_selectedTemplateId)
        return;
    m_selectedTemplateId = id;
    loadEditingTexts();
    Q_EMIT selectionChanged();
}

// Showing a template copies its texts into the editor; for a regular template a change of
// either text stores the list (recording it as the last used template), for a synced one
// nothing is written: its file may be newer than any copy.
bool TemplatesScreenState::loadEditingTexts()
{
    const ObsidianTemplate *shown = shownTemplate();
    if (!shown)
        return false;
    // Compared before the texts are overwritten below; load() uses the result to decide whether
    // the editor needs a reload.
    const bool changed = shown->name != m_editingTemplateName || shown->content != m_editingTemplateContent;
    m_editingTemplateName = shown->name;
    m_editingTemplateContent = shown->content;
    if (changed && !shown->isSynced())
        save();
    return changed;
}

void TemplatesScreenState::setSaveError(std::optional<QUuid> id, const QString &message)
{
    // The same failure repeated at each keystroke is announced once; a different reason or
    // template is announced again.
    if (id == m_saveErrorTemplateId && message == m_saveErrorMessage)
        return;
    m_saveErrorTemplateId = id;
    m_saveErrorMessage = message;
    Q_EMIT saveErrorChanged();
}
