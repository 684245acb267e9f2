#pragma once
// Runs a command line: finds its slash command, takes the command's argument from the text
// and hands the work to the vault service. Search and recent-notes results are announced by
// a signal, which the floating window follows; outcomes reach the user as toasts.
// Call on the GUI thread; the vault work runs on workers.
#include "models/Command.h"
#include "models/NoteSearchResult.h"
#include "services/ParameterNames.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class ObsidianService;
class SettingsService;
class TemplateSyncService;
class ToastManager;

class CommandService : public QObject {
    Q_OBJECT
public:
    static CommandService &shared();
    CommandService(SettingsService &settings, TemplateSyncService &templateSync, ObsidianService &vault,
        ToastManager &toasts, QObject *parent = nullptr);

    // The first command, in the order of Command::allCases(), whose raw value the text contains.
    static std::optional<Command> findCommand(const QString &text);
    // Runs the command on the whole text; true when it ran.
    QFuture<bool> executeCommand(Command command, const QString &text);
    // The live search for a query already taken from the line.
    QFuture<void> performSearch(const QString &query);
    // Lists the newest notes of the "$" folder of the text, or of the whole vault.
    QFuture<bool> executeRecentNotesCommand(const QString &text);

Q_SIGNALS:
    // Every result list, also an empty one, so that it replaces the list shown.
    void searchResultsArrived(const QList<NoteSearchResult> &results);

private:
    QFuture<bool> executeNewNoteCommand(const QString &text);
    QFuture<bool> executeSearchNotesCommand(const QString &text);
    // Starts a search whose results replace the list; true when they were shown, false when
    // the search failed. A search overtaken by a newer one shows nothing.
    QFuture<bool> search(const QString &query);
    // Announces results unless a newer request has started since the ticket was taken;
    // returns whether they were announced.
    bool deliver(quint64 ticket, const QList<NoteSearchResult> &results);

    SettingsService &m_settings;
    TemplateSyncService &m_templateSync;
    ObsidianService &m_vault;
    ToastManager &m_toasts;
    // Every template's name, the last time a /new_note line ran.
    ParameterNames m_templateNames;
    quint64 m_latestTicket = 0;
};
