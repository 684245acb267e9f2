#pragma once
// The vault service: the one part that reads and writes the user's Obsidian vault. It writes
// new notes, lists recent notes and top-level folders, and opens notes in Obsidian.
// Vault work runs on worker threads; toasts are always shown on the GUI thread.
#include "models/NoteSearchResult.h"
#include "models/ObsidianTemplate.h"
#include "services/NoteComposer.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class SettingsService;
class TemplateSyncService;
class ToastManager;

class ObsidianService {
public:
    using Clock = NoteComposer::Clock;

    // The folder parameter that stands for the whole vault.
    static QString allFoldersName() { return QStringLiteral("All Folders"); }

    static ObsidianService &shared();
    ObsidianService(
        SettingsService &settings, ToastManager &toasts, TemplateSyncService &templateSync,
        Clock clock = [] { return QDateTime::currentDateTime(); });
    virtual ~ObsidianService() = default;

    ObsidianService(const ObsidianService &) = delete;
    ObsidianService &operator=(const ObsidianService &) = delete;

    // The notes that match the query. The future throws ObsidianError after its toast.
    virtual QFuture<QList<NoteSearchResult>> searchNotes(const QString &query);
    // Hands the note to Obsidian through "obsidian://open?path=". Reports nothing (GUI thread).
    virtual void openNoteInObsidian(const NoteSearchResult &note);
    // The newest notes of the whole vault. The future throws ObsidianError after its toast.
    virtual QFuture<QList<NoteSearchResult>> getRecentNotes();
    // The names of the vault's visible top-level folders, sorted; empty without a vault.
    virtual QStringList listVaultFolders() const;
    // The newest notes of one top-level folder; none or "All Folders" means the whole vault.
    virtual QFuture<QList<NoteSearchResult>> getRecentNotes(const std::optional<QString> &topFolder);
    // Writes a note from a /new_note command line into the vault's root folder, filled from
    // the template (the last used one when none is given). Call on the GUI thread. The future
    // throws ObsidianError or NoteWriteError after the error toast has been shown.
    virtual QFuture<void> createNote(const QString &commandLine, const std::optional<ObsidianTemplate> &noteTemplate);

private:
    // Which toast a failed folder check shows: note creation names a missing folder its own way.
    enum class FolderCheckToasts { noteCreation, listing };

    // The vault folder check every vault operation begins with (worker thread).
    QString checkedVaultPath(FolderCheckToasts toasts) const;
    static void validateFolder(const QString &path);
    QList<NoteSearchResult> recentNotesOfVault() const;
    void writeNote(const QString &commandLine, const std::optional<ObsidianTemplate> &noteTemplate,
        const QList<ObsidianTemplate> &syncedTemplates) const;
    void showToast(std::function<void(ToastManager &)> show) const;

    SettingsService &m_settings;
    ToastManager &m_toasts;
    TemplateSyncService &m_templateSync;
    NoteComposer m_composer;
};
