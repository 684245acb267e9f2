#pragma once
// The vault service: the one part that reads and writes the user's Obsidian vault. It writes
// new notes, lists recent notes and top-level folders, searches through the index and opens
// notes in Obsidian. Vault work runs on worker threads, none of which ever waits for the index;
// toasts are always shown on the GUI thread.
#include "index/search/IndexSearchOutcome.h"
#include "models/NoteSearchResult.h"
#include "models/ObsidianTemplate.h"
#include "services/NoteComposer.h"

#include <QAtomicInt>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class SettingsService;
class TagIndexService;
class TemplateSyncService;
class ToastManager;

class ObsidianService {
public:
    using Clock = NoteComposer::Clock;
    // Hands a URL to the desktop; the platform layer gives the real one, a test its recorder.
    using OpenUrl = std::function<void(const QUrl &)>;

    // The folder parameter that stands for the whole vault.
    static QString allFoldersName() { return QStringLiteral("All Folders"); }

    static ObsidianService &shared();
    // Call on the GUI thread. Starts by turning the notes that a killed write left hidden in the vault
    // folder into visible ones (on a worker); then a configured vault whose index has not been started
    // yet is built.
    ObsidianService(
        SettingsService &settings, ToastManager &toasts, TemplateSyncService &templateSync, TagIndexService &tagIndex,
        OpenUrl openUrl, Clock clock = [] { return QDateTime::currentDateTime(); });

    // Waits for the recovery of leftover notes, whose end is reported to this service.
    ~ObsidianService();

    ObsidianService(const ObsidianService &) = delete;
    ObsidianService &operator=(const ObsidianService &) = delete;

    // The notes that match the query, in the index's order: a "#tag" query or a single word by
    // file name and tags, a query holding a space by full text. The future throws ObsidianError
    // after its toast.
    QFuture<QList<NoteSearchResult>> searchNotes(const QString &query);
    // Whether a search has not answered yet: its steps still come to this service's GUI-thread
    // context, so the service must outlive them.
    bool hasRunningSearches() const { return m_runningSearches.loadAcquire() > 0; }
    // Hands the note to Obsidian through "obsidian://open?path=" and the injected opener.
    // Reports nothing (GUI thread).
    void openNoteInObsidian(const NoteSearchResult &note);
    // The newest notes of the whole vault. The future throws ObsidianError after its toast.
    QFuture<QList<NoteSearchResult>> getRecentNotes();
    // The names of the vault's visible top-level folders, sorted; empty without a vault.
    QStringList listVaultFolders() const;
    // The newest notes of one top-level folder; none or "All Folders" means the whole vault.
    QFuture<QList<NoteSearchResult>> getRecentNotes(const std::optional<QString> &topFolder);
    // Writes a note from a /new_note command line into the vault's root folder, filled from
    // the template (the last used one when none is given). Call on the GUI thread. The future
    // throws ObsidianError or NoteWriteError after the error toast has been shown.
    QFuture<void> createNote(const QString &commandLine, const std::optional<ObsidianTemplate> &noteTemplate);

    // Throws ObsidianError when the path is no existing folder.
    static void validateFolder(const QString &path);

private:
    // Which toast a failed folder check shows: note creation names a missing folder its own way.
    enum class FolderCheckToasts { noteCreation, listing };

    // The vault folder check every vault operation begins with (worker thread).
    QString checkedVaultPath(FolderCheckToasts toasts) const;
    void initializeIndexIfNeeded();
    // Builds an index not started or failed, then waits a while for a running build (GUI thread).
    QFuture<void> ensureIndexReady(const QString &vaultPath);
    // The index search the form of the query asks for (GUI thread).
    QFuture<IndexSearchOutcome> searchIndex(const QString &query, const QString &vaultPath);
    QList<NoteSearchResult> recentNotesOfVault() const;
    void writeNote(const QString &commandLine, const std::optional<ObsidianTemplate> &noteTemplate,
        const QList<ObsidianTemplate> &syncedTemplates) const;
    void showToast(std::function<void(ToastManager &)> show) const;

    SettingsService &m_settings;
    ToastManager &m_toasts;
    TemplateSyncService &m_templateSync;
    TagIndexService &m_tagIndex;
    OpenUrl m_openUrl;
    NoteComposer m_composer;
    // Ends the GUI-thread steps still queued when the service goes; the index lives on that thread too.
    QObject m_guiContext;
    QAtomicInt m_runningSearches;
    QFuture<void> m_leftoverRecovery;
};
