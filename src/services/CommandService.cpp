/*
 * Turns a command line into a request to the vault and its answer into a signal, a toast and a
 * bool. Search and recent notes take a ticket before they ask the vault, and their answers pass
 * through deliver, which drops those of an older ticket, so a slow answer cannot replace a newer
 * list. A new note takes no ticket, because it lists nothing.
 */
#include "services/CommandService.h"

#include "common/SharedInstance.h"
#include "services/CommandLineEditing.h"
#include "services/CommandLineRecognizers.h"
#include "services/ObsidianService.h"
#include "services/ParameterNames.h"
#include "services/SettingsService.h"
#include "services/TemplateLibrary.h"
#include "services/TemplateSyncService.h"
#include "services/ToastManager.h"

namespace {

QString noNotesFoundMessage(const QString &query)
{
    return QStringLiteral("No notes found matching '%1'").arg(query);
}

const QString emptyQueryMessage = QStringLiteral("Please enter a search query");
const QString noRecentNotesMessage = QStringLiteral("No recent notes found");

// A vault call that failed has shown its own toast; a cancelled one has nothing to show.
template<typename Continuation> QFuture<bool> withFailureAsFalse(Continuation future, QObject *context)
{
    // Both handlers are needed: a cancelled future skips the failure handler, and a continuation
    // that takes a bool would not run after either outcome. CommandTemplateState::executeCommand
    // relies on this to clear its running flag.
    return future.onFailed(context, [] { return false; }).onCanceled(context, [] { return false; });
}

} // namespace

CommandService &CommandService::shared()
{
    return SharedInstance<CommandService>::current();
}

CommandService::CommandService(SettingsService &settings, TemplateSyncService &templateSync, ObsidianService &vault,
    ToastManager &toasts, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_templateSync(templateSync)
    , m_vault(vault)
    , m_toasts(toasts)
{
}

std::optional<Command> CommandService::findCommand(const QString &text)
{
    for (const Command command : Command::allCases()) {
        if (text.contains(command.rawValue()))
            return command;
    }
    return std::nullopt;
}

QFuture<bool> CommandService::executeCommand(Command command, const QString &text)
{
    switch (command.value()) {
    case Command::newNote:
        return executeNewNoteCommand(text);
    case Command::searchNotes:
        return executeSearchNotesCommand(text);
    case Command::recentNotes:
        // Recent notes share the return after the switch, so that every path of the function
        // returns a future.
        break;
    }
    return executeRecentNotesCommand(text);
}

QFuture<void> CommandService::performSearch(const QString &query)
{
    // There is no check for an empty query here; the live search does not start its timer for one.
    return search(query).then([](bool) {});
}

QFuture<bool> CommandService::executeSearchNotesCommand(const QString &text)
{
    const QString query = CommandLineEditing::searchQuery(text);
    if (query.isEmpty()) {
        m_toasts.showWarning(emptyQueryMessage);
        // False tells the caller that nothing ran, so the typed line is kept.
        return QtFuture::makeReadyFuture(false);
    }
    return search(query);
}

QFuture<bool> CommandService::search(const QString &query)
{
    // The counter is shared with recent notes, so either kind of request overtakes the other. If
    // request 4 answers after request 5 has started, 4 no longer equals the counter and its list
    // is dropped.
    const quint64 ticket = ++m_latestTicket;
    return withFailureAsFalse(m_vault.searchNotes(query).then(this,
                                  [this, ticket, query](const QList<NoteSearchResult> &results) {
                                      // Delivery comes first, so that an overtaken search shows no
                                      // warning either. The future is true even then, and also for
                                      // an empty list.
                                      if (deliver(ticket, results) && results.isEmpty())
                                          m_toasts.showWarning(noNotesFoundMessage(query));
                                      return true;
                                  }),
        this);
}

QFuture<bool> CommandService::executeRecentNotesCommand(const QString &text)
{
    const quint64 ticket = ++m_latestTicket;
    const std::optional<QString> folder = CommandLineRecognizers::firstDollarParameter(text);
    return withFailureAsFalse(m_vault.getRecentNotes(folder).then(this,
                                  [this, ticket](const QList<NoteSearchResult> &notes) {
                                      if (deliver(ticket, notes) && notes.isEmpty())
                                          m_toasts.showWarning(noRecentNotesMessage);
                                      return true;
                                  }),
        this);
}

QFuture<bool> CommandService::executeNewNoteCommand(const QString &text)
{
    // The line names its template by "$" and the whole name, then white space, punctuation or the
    // end; among names that begin alike the longest wins, so "$Meeting Notes" never means "Meeting".
    const QList<ObsidianTemplate> templates = TemplateLibrary(m_settings, m_templateSync).getAllTemplates();
    // The names keep the order of the templates, because the index found below is used in both
    // lists.
    QStringList names;
    for (const ObsidianTemplate &entry : templates)
        names.append(entry.name);
    // The patterns are compiled again only when the names have changed.
    if (m_templateNames.names() != names)
        m_templateNames = ParameterNames(names);
    std::optional<ObsidianTemplate> named;
    if (const std::optional<qsizetype> index = m_templateNames.longestNamedIn(text))
        named = templates.at(*index);
    return withFailureAsFalse(m_vault.createNote(text, named).then(this, [] { return true; }), this);
}

bool CommandService::deliver(quint64 ticket, const QList<NoteSearchResult> &results)
{
    // The callers' continuations run in this object's thread, so the counter needs no lock.
    if (ticket != m_latestTicket)
        return false;
    Q_EMIT searchResultsArrived(results);
    return true;
}
