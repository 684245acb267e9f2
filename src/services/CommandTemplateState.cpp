/*
 * Keeps the command line, the suggestion list under it and the user's choices in step. After
 * setText has stored an edit, handleTextChange adds a missing default parameter, schedules a live
 * search or decides which list is open. A click records the range of its token instead, and the
 * select methods then replace that range or, without one, the token typed at the end of the line.
 * Changes made here to the line go through rewriteText. executeCommand runs the line and clears it
 * only after success and if nobody has edited it meanwhile.
 */
#include "services/CommandTemplateState.h"

#include "common/TextTrim.h"
#include "index/TagIndexService.h"
#include "services/CommandLineEditing.h"
#include "services/CommandLineRecognizers.h"
#include "services/CommandService.h"
#include "services/NotificationHub.h"
#include "services/ObsidianService.h"
#include "services/SettingsService.h"
#include "services/TemplateLibrary.h"
#include "services/TemplateSyncService.h"

#include <QFuture>
#include <variant>

namespace {

const QString newNoteCommand = Command(Command::newNote).rawValue();
const QString searchNotesCommand = Command(Command::searchNotes).rawValue();
const QString recentCommand = Command(Command::recentNotes).rawValue();
// A typed command word with this prefix counts as leaving /new_note.
const QString newNotePrefix = QStringLiteral("/new");
constexpr qsizetype maximumHashtagRows = 20;

QList<DropdownItem> hashtagRows(const QList<TagIndexService::TagCount> &tags)
{
    QList<DropdownItem> rows;
    // first() needs a count within the list, hence the minimum: 7 tags give 7 rows, 50 give 20, in
    // the order received.
    for (const TagIndexService::TagCount &entry : tags.first(std::min(tags.size(), maximumHashtagRows)))
        rows.append(HashtagItem {entry.tag, entry.count});
    return rows;
}

template<typename T> QList<T> rowsOf(const QList<DropdownItem> &rows)
{
    QList<T> typed;
    typed.reserve(rows.size());
    // std::get throws when a row holds another type, so the rows stored under a list kind must all
    // be of that kind's type.
    for (const DropdownItem &row : rows)
        typed.append(std::get<T>(row.value()));
    return typed;
}

template<typename T> std::optional<T> rowOf(const std::optional<DropdownItem> &row)
{
    return row ? std::optional<T>(std::get<T>(row->value())) : std::nullopt;
}

bool nameContains(const QString &name, const QString &search)
{
    // An empty search keeps every name; otherwise the match ignores case and may lie anywhere in
    // the name.
    return search.isEmpty() || name.toLower().contains(search.toLower());
}

} // namespace

CommandTemplateState::CommandTemplateState(SettingsService &settings, TemplateSyncService &templateSync,
    CommandService &commandService, ObsidianService &vault, TagIndexService &tagIndex, NotificationHub &notifications,
    QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_templateSync(templateSync)
    , m_commandService(commandService)
    , m_tagIndex(tagIndex)
    , m_notifications(notifications)
    , m_catalog(settings, templateSync, vault)
{
    // Single shot with a restart at each edit gives one search per pause in typing, not one per
    // letter. The query is read when the timer fires, so the latest one counts.
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(defaultSearchDelay);
    connect(&m_searchTimer, &QTimer::timeout, this, [this] { m_commandService.performSearch(m_pendingQuery); });
    // A new list kind shows other rows and another selection.
    for (auto signal : {&CommandTemplateState::dropdownTypeChanged, &CommandTemplateState::dropdownItemsChanged,
             &CommandTemplateState::selectedItemChanged})
        connect(&m_suggestions, &SuggestionList::typeChanged, this, signal);
    connect(&m_suggestions, &SuggestionList::shownChanged, this, &CommandTemplateState::showDropdownChanged);
    connect(&m_suggestions, &SuggestionList::itemsChanged, this, &CommandTemplateState::dropdownItemsChanged);
    connect(&m_suggestions, &SuggestionList::selectionChanged, this, &CommandTemplateState::selectedItemChanged);
}

void CommandTemplateState::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    // The revision shows that an edit took place even when the text ends up as it was: typing a
    // letter and deleting it again adds 2. executeCommand depends on this.
    ++m_textRevision;
    Q_EMIT textChanged();
}

void CommandTemplateState::setForceTextUpdate(bool force)
{
    if (m_forceTextUpdate == force)
        return;
    m_forceTextUpdate = force;
    Q_EMIT forceTextUpdateChanged();
}

std::optional<Command> CommandTemplateState::selectedCommand() const
{
    return rowOf<Command>(m_suggestions.selected(DropdownType::command));
}

std::optional<ObsidianTemplate> CommandTemplateState::selectedTemplate() const
{
    return rowOf<ObsidianTemplate>(m_suggestions.selected(DropdownType::template_));
}

std::optional<FolderItem> CommandTemplateState::selectedFolder() const
{
    return rowOf<FolderItem>(m_suggestions.selected(DropdownType::folder));
}

std::optional<HashtagItem> CommandTemplateState::selectedHashtag() const
{
    return rowOf<HashtagItem>(m_suggestions.selected(DropdownType::hashtag));
}

QList<Command> CommandTemplateState::filteredCommands() const
{
    return rowsOf<Command>(m_suggestions.rows(DropdownType::command));
}

QList<ObsidianTemplate> CommandTemplateState::filteredTemplates() const
{
    return rowsOf<ObsidianTemplate>(m_suggestions.rows(DropdownType::template_));
}

QList<FolderItem> CommandTemplateState::filteredFolders() const
{
    return rowsOf<FolderItem>(m_suggestions.rows(DropdownType::folder));
}

QList<HashtagItem> CommandTemplateState::filteredHashtags() const
{
    return rowsOf<HashtagItem>(m_suggestions.rows(DropdownType::hashtag));
}

void CommandTemplateState::rewriteText(const QString &text)
{
    // The text goes first, so that whoever follows the force signal already reads the new line.
    // The flag stays set until setForceTextUpdate(false), and a further rewrite before that emits
    // only the text signal.
    setText(text);
    setForceTextUpdate(true);
}

ObsidianTemplate CommandTemplateState::lastUsedTemplate() const
{
    return TemplateLibrary(m_settings, m_templateSync).getLastUsedTemplate();
}

void CommandTemplateState::setSearchDelay(std::chrono::milliseconds delay)
{
    m_searchTimer.setInterval(delay);
}

QString CommandTemplateState::getCurrentCommandInput() const
{
    return CommandLineRecognizers::currentCommandInput(m_text);
}

std::optional<QString> CommandTemplateState::getCurrentTemplateInput()
{
    // Once a complete visible template name stands in the line this gives none, which is what
    // keeps the template list from opening again after a choice.
    return CommandLineRecognizers::currentParameterInput(m_text, newNoteCommand, m_catalog.visibleTemplateNames());
}

std::optional<QString> CommandTemplateState::getCurrentFolderInput()
{
    return CommandLineRecognizers::currentParameterInput(m_text, recentCommand, m_catalog.folderCandidates());
}

std::optional<QString> CommandTemplateState::getCurrentHashtagInput() const
{
    return CommandLineRecognizers::currentHashtagInput(m_text);
}

bool CommandTemplateState::hasExistingTemplate()
{
    return m_catalog.visibleTemplateNames().anyStandsIn(m_text);
}

bool CommandTemplateState::hasExistingFolderParameter()
{
    return m_catalog.folderCandidates().anyStandsIn(m_text);
}

void CommandTemplateState::handleTextChange()
{
    // An edit while a clicked command or template is waiting only abandons the click: no default
    // parameter, search or list follows from it. Closing forgets the ranges, so the next edit is
    // handled in full.
    if (m_clickedCommandRange || m_clickedTemplateRange) {
        closeDropdowns();
        return;
    }
    // A clicked hashtag's range describes the text before this edit; a later choice must
    // replace the typed hashtag instead.
    m_clickedHashtagRange.reset();

    // This changes m_text before the checks below, which therefore see the "$" just added. A
    // repeated call finds that "$" too and adds nothing more.
    if (lacksParameter(recentCommand)) {
        insertDefaultParameter(recentCommand, ObsidianService::allFoldersName());
        m_currentFolderName = ObsidianService::allFoldersName();
    }

    // /search_notes takes precedence over the other commands: its line can open the hashtag list
    // but no command, template or folder list.
    if (m_text.contains(searchNotesCommand)) {
        scheduleLiveSearch();
        if (const std::optional<QString> hashtag = getCurrentHashtagInput())
            updateHashtagDropdown(*hashtag);
        else
            closeDropdowns();
        return;
    }

    // Without the stop, a search scheduled before /search_notes was deleted would still run for a
    // line that no longer searches.
    m_searchTimer.stop();
    // The word is read before the default template goes in. Typing "/new_note" turns the line into
    // "/new_note  $Daily", whose last piece is no slash word, yet the command list can still open
    // for the word that was typed.
    const QString word = getCurrentCommandInput();
    if (lacksParameter(newNoteCommand)) {
        const ObsidianTemplate lastUsed = lastUsedTemplate();
        m_currentTemplate = lastUsed;
        insertDefaultParameter(newNoteCommand, lastUsed.name);
    }
    // The current template belongs to a /new_note line and ends with it.
    if (!m_text.contains(newNoteCommand) && m_currentTemplate)
        m_currentTemplate.reset();

    // The first match decides, and a hashtag comes first: "/new_note  $Daily #wo" lists tags
    // although a template parameter stands before it. The typed slash word comes last, after both
    // kinds of parameter.
    if (const std::optional<QString> hashtag = getCurrentHashtagInput())
        updateHashtagDropdown(*hashtag);
    else if (m_text.contains(newNoteCommand) && getCurrentTemplateInput())
        updateTemplateDropdown();
    else if (m_text.contains(recentCommand) && getCurrentFolderInput())
        updateFolderDropdown();
    else if (word.startsWith(u'/'))
        updateCommandDropdown(word);
    else
        closeDropdowns();
}

bool CommandTemplateState::lacksParameter(const QString &command) const
{
    // Any "$" in the line counts, whatever follows it, so a half typed "$Da" is not joined by a
    // default parameter.
    return m_text.contains(command) && !m_text.contains(u'$');
}

void CommandTemplateState::insertDefaultParameter(const QString &command, const QString &name)
{
    // The parameter brings its own two spaces, as in "/new_note  $Daily". The recognizers accept a
    // "$" after two spaces as a template parameter.
    rewriteText(CommandLineEditing::insertParameter(m_text, command, CommandLineEditing::parameter(name)));
}

void CommandTemplateState::scheduleLiveSearch()
{
    // Stopping comes before the check for an empty query, so that a line whose query was deleted
    // leaves no earlier search waiting.
    m_searchTimer.stop();
    const QString query = CommandLineEditing::searchQuery(m_text);
    if (query.isEmpty())
        return;
    m_pendingQuery = query;
    m_searchTimer.start();
}

void CommandTemplateState::updateCommandDropdown(const QString &word)
{
    QList<DropdownItem> candidates;
    const QString search = word.mid(1).toLower();
    for (const Command command : Command::allCases()) {
        // A lone "/" lists every command. Otherwise the letters may stand anywhere in the command:
        // "/no" finds both /new_note and /search_notes.
        if (word.size() == 1 || command.rawValue().toLower().contains(search))
            candidates.append(command);
    }
    // The rows are stored even when there are none, so that the matches of the previous word do
    // not stay behind the closed list.
    m_suggestions.setRows(DropdownType::command, candidates);
    if (candidates.isEmpty()) {
        closeDropdowns();
        return;
    }
    m_suggestions.show(DropdownType::command);
    m_suggestions.setSelected(DropdownType::template_, std::nullopt);
    m_suggestions.keepSelectionListed(DropdownType::command);
}

void CommandTemplateState::updateTemplateDropdown()
{
    openParameterList(DropdownType::template_, templateRows(), getCurrentTemplateInput());
}

void CommandTemplateState::updateFolderDropdown()
{
    // While the list is already one of folders, further letters only filter the names at hand
    // instead of refreshing the catalog each time.
    if (m_suggestions.type() != DropdownType::folder)
        m_catalog.refreshFolders();
    openParameterList(DropdownType::folder, folderRows(), getCurrentFolderInput());
}

void CommandTemplateState::openParameterList(
    DropdownType kind, QList<DropdownItem> rows, const std::optional<QString> &input)
{
    // The "$" is cut off, so "$Da" searches for "Da". With no input the search is empty and every
    // row stays.
    const QString search = input.value_or(QString()).mid(1);
    rows.removeIf([&search](const DropdownItem &row) { return !nameContains(row.displayName(), search); });
    m_suggestions.setRows(kind, rows);
    // Unlike the command and hashtag lists, this one is shown even when no row matches.
    m_suggestions.show(kind);
    m_suggestions.setSelected(DropdownType::command, std::nullopt);
    m_suggestions.keepSelectionListed(kind);
}

void CommandTemplateState::updateHashtagDropdown(const QString &input)
{
    // The index gets the tag without its "#", and at most the first 20 of its answers are listed.
    const QList<DropdownItem> listed = hashtagRows(m_tagIndex.searchTags(input.mid(1)));
    m_suggestions.setRows(DropdownType::hashtag, listed);
    if (listed.isEmpty()) {
        closeDropdowns();
        return;
    }
    m_suggestions.show(DropdownType::hashtag);
    // The other kinds lose their selection, so that a template or command chosen earlier does not
    // count as selected beside the hashtag.
    for (DropdownType other : {DropdownType::command, DropdownType::template_, DropdownType::folder})
        m_suggestions.setSelected(other, std::nullopt);
    m_suggestions.keepSelectionListed(DropdownType::hashtag);
}

QList<DropdownItem> CommandTemplateState::templateRows()
{
    const QList<ObsidianTemplate> &templates = m_catalog.visibleTemplates();
    return {templates.cbegin(), templates.cend()};
}

QList<DropdownItem> CommandTemplateState::folderRows()
{
    QList<DropdownItem> rows;
    for (const QString &name : m_catalog.folderCandidates().names())
        rows.append(FolderItem {name});
    return rows;
}

void CommandTemplateState::closeDropdowns()
{
    m_suggestions.close();
    // The ranges hold positions in the line as it was when clicked, and a rewrite can move other
    // characters there. The select methods must therefore read a range before they close the list.
    m_clickedCommandRange.reset();
    m_clickedTemplateRange.reset();
    m_clickedHashtagRange.reset();
}

void CommandTemplateState::selectItem(const DropdownItem &item)
{
    if (const Command *command = item.command())
        selectCommand(*command);
    else if (const ObsidianTemplate *entry = item.obsidianTemplate())
        selectTemplate(*entry);
    else if (const FolderItem *folder = item.folder())
        selectFolder(*folder);
    else if (const HashtagItem *hashtag = item.hashtag())
        selectHashtag(*hashtag);
}

void CommandTemplateState::selectCommand(Command command)
{
    m_suggestions.setSelected(DropdownType::command, command);
    // The split is taken from the line before the rewrite, as its parts are cut at positions in
    // that text. It is none when there is neither a usable click nor a slash word at the end, and
    // then the line stays unchanged.
    const std::optional<CommandLineEditing::CommandSplit> split = commandSplit();
    if (!split) {
        closeDropdowns();
        return;
    }
    std::optional<ObsidianTemplate> lastUsed;
    if (command == Command::newNote)
        lastUsed = lastUsedTemplate();
    // /recent runs at once unless it takes the place of /new_note; in that case only the line is
    // rewritten.
    const bool runsRecent = command == Command::recentNotes && !split->leavingNewNote;
    rewriteText(CommandLineEditing::replaceCommand(
        *split, command, lastUsed ? lastUsed->name : QString(), m_catalog.visibleTemplateNames().names()));
    if (runsRecent)
        m_currentFolderName = ObsidianService::allFoldersName();
    else
        m_currentTemplate = lastUsed;
    closeDropdowns();
    if (runsRecent)
        startDeferredRecentRun();
}

std::optional<CommandLineEditing::CommandSplit> CommandTemplateState::commandSplit() const
{
    // A clicked token is cut out exactly, and it counts as leaving /new_note only when it is that
    // whole word.
    if (const std::optional<Utf16Range> range = usable(m_clickedCommandRange))
        return CommandLineEditing::CommandSplit {
            m_text.left(range->location), m_text.mid(range->end()), QString(), range->of(m_text) == newNoteCommand};
    const QString input = getCurrentCommandInput();
    // An empty token would be found at the end of the line, so it is turned into "not found"
    // first.
    const qsizetype position = input.isEmpty() ? -1 : m_text.lastIndexOf(input);
    if (position < 0)
        return std::nullopt;
    return CommandLineEditing::CommandSplit {m_text.left(position), m_text.mid(position + input.size()),
        QStringLiteral(" "), input.startsWith(newNotePrefix) || m_text.contains(newNoteCommand)};
}

void CommandTemplateState::selectTemplate(const ObsidianTemplate &entry)
{
    m_suggestions.setSelected(DropdownType::template_, entry);
    m_currentTemplate = entry;
    const std::optional<Utf16Range> range = usable(m_clickedTemplateRange);
    // With "Daily" chosen, "/new_note  $Da" has its token at 11 with length 3 and becomes
    // "/new_note  $Daily ". When no token is found the line stays, but the choice is still stored
    // as the current and last used template.
    putParameter(range ? range : lastOccurrence(getCurrentTemplateInput()), u'$' + entry.name);
    m_settings.setLastUsedTemplateId(entry.id);
    closeDropdowns();
}

void CommandTemplateState::selectFolder(const FolderItem &folder)
{
    m_suggestions.setSelected(DropdownType::folder, folder);
    m_currentFolderName = folder.name;
    const std::optional<Utf16Range> range = usable(m_clickedTemplateRange);
    putParameter(range ? range : lastOccurrence(getCurrentFolderInput()), u'$' + folder.name);
    closeDropdowns();
    // The run comes after the rewrite, because the folder is read from the line itself.
    startDeferredRecentRun();
}

void CommandTemplateState::selectHashtag(const HashtagItem &item)
{
    m_suggestions.setSelected(DropdownType::hashtag, item);
    const QString hashtag = u'#' + item.tag;
    // A clicked hashtag is replaced alone, since the text after it is already there. A typed one
    // gets a space, which ends the tag: "/search_notes #wo" becomes "/search_notes #work ".
    if (const std::optional<Utf16Range> range = usable(m_clickedHashtagRange))
        rewriteText(QString(m_text).replace(range->location, range->length, hashtag));
    else if (const std::optional<Utf16Range> typed = lastOccurrence(getCurrentHashtagInput()))
        rewriteText(QString(m_text).replace(typed->location, typed->length, hashtag + u' '));
    closeDropdowns();
    // The line holds a new query now: its results follow as after any edit.
    if (m_text.contains(searchNotesCommand))
        scheduleLiveSearch();
}

std::optional<Utf16Range> CommandTemplateState::usable(const std::optional<Utf16Range> &range) const
{
    // A range beyond the end of the line counts as no click, so that the caller falls back to the
    // typed token. Only the bounds are checked, not the characters inside.
    if (!range || !range->fitsIn(m_text.size()))
        return std::nullopt;
    return range;
}

std::optional<Utf16Range> CommandTemplateState::lastOccurrence(const std::optional<QString> &token) const
{
    // The token being typed reaches to the end of the line, so its last occurrence is the token
    // itself even if the same text also stands earlier.
    const qsizetype position = token ? m_text.lastIndexOf(*token) : -1;
    if (position < 0)
        return std::nullopt;
    return Utf16Range {position, token->size()};
}

void CommandTemplateState::putParameter(const std::optional<Utf16Range> &range, const QString &parameter)
{
    if (range)
        rewriteText(CommandLineEditing::putParameter(m_text, *range, parameter));
}

void CommandTemplateState::startDeferredRecentRun()
{
    // The future is dropped: results arrive by the service's signal and problems as toasts. This
    // run does not set m_commandRunning, so it does not block executeCommand.
    m_commandService.executeRecentNotesCommand(m_text);
}

void CommandTemplateState::handleCommandClick(Utf16Range range, const QString &)
{
    m_clickedCommandRange = range;
    const QList<Command> commands = Command::allCases();
    m_suggestions.show(DropdownType::command);
    // A click offers all commands, not just those that match the clicked word, so that it can be
    // exchanged for any other.
    m_suggestions.setRows(DropdownType::command, {commands.cbegin(), commands.cend()});
    m_suggestions.setSelected(DropdownType::command, commands.first());
    m_suggestions.setSelected(DropdownType::template_, std::nullopt);
    // Only one of the command and template ranges is kept, or a later choice could replace the
    // token of an earlier click.
    m_clickedTemplateRange.reset();
}

void CommandTemplateState::handleTemplateClick(Utf16Range range, const QString &)
{
    m_clickedTemplateRange = range;
    // After /recent a "$" token is a folder.
    const bool folders = m_text.contains(recentCommand);
    if (folders)
        m_catalog.refreshFolders();
    const DropdownType kind = folders ? DropdownType::folder : DropdownType::template_;
    const QList<DropdownItem> rows = folders ? folderRows() : templateRows();
    m_suggestions.setRows(kind, rows);
    // first() must not be called on an empty list, so without rows the selection is cleared.
    m_suggestions.setSelected(kind, rows.isEmpty() ? std::nullopt : std::optional(rows.first()));
    m_suggestions.setSelected(folders ? DropdownType::template_ : DropdownType::folder, std::nullopt);
    m_suggestions.show(kind);
    m_suggestions.setSelected(DropdownType::command, std::nullopt);
    m_clickedCommandRange.reset();
}

void CommandTemplateState::handleHashtagClick(Utf16Range range, const QString &)
{
    m_clickedHashtagRange = range;
    // A click lists the tags without a search, again cut to 20 rows.
    const QList<DropdownItem> listed = hashtagRows(m_tagIndex.getAllTagsWithCounts());
    m_suggestions.setRows(DropdownType::hashtag, listed);
    if (listed.isEmpty()) {
        // With no tags there is nothing to choose from: leave a plainly closed dropdown.
        closeDropdowns();
        return;
    }
    m_suggestions.show(DropdownType::hashtag);
    m_suggestions.setSelected(DropdownType::hashtag, listed.first());
    for (DropdownType other : {DropdownType::command, DropdownType::template_, DropdownType::folder})
        m_suggestions.setSelected(other, std::nullopt);
    m_clickedCommandRange.reset();
    m_clickedTemplateRange.reset();
}

bool CommandTemplateState::handleArrowKey(ArrowDirection direction)
{
    switch (m_suggestions.move(direction)) {
    // False leaves the key to the caller. A move that stayed in place still counts as handled, but
    // posts no scrolling.
    case SuggestionList::Move::ignored:
        return false;
    case SuggestionList::Move::first:
        m_notifications.postScrollToSelectedItem(std::nullopt);
        break;
    case SuggestionList::Move::moved:
        m_notifications.postScrollToSelectedItem(direction);
        break;
    case SuggestionList::Move::stayed:
        break;
    }
    return true;
}

bool CommandTemplateState::handleEnterKey()
{
    const std::optional<DropdownItem> selected = m_suggestions.selectedItem();
    // With the list closed or nothing selected, Enter is not used here and the caller may treat it
    // as an ordinary key.
    if (!m_suggestions.isShown() || !selected)
        return false;
    selectItem(*selected);
    return true;
}

QFuture<bool> CommandTemplateState::executeCommand()
{
    // A second Ctrl+Return while the first command runs must not create a second note.
    if (m_commandRunning)
        return QtFuture::makeReadyFuture(false);
    const QString line = m_text;
    const std::optional<Command> command = CommandService::findCommand(line);
    if (!command)
        return QtFuture::makeReadyFuture(false);
    // The flag is set before the run starts and cleared in the continuation. That continuation
    // also runs after a failure or cancellation, because the service turns both into false.
    m_commandRunning = true;
    // Comparing the text would miss an edit that was undone while the command ran; comparing
    // revisions does not. After a failure the line is kept as well.
    const quint64 revisionAtStart = m_textRevision;
    return m_commandService.executeCommand(*command, line).then(this, [this, revisionAtStart](bool succeeded) {
        m_commandRunning = false;
        // What the user typed while the command ran is theirs to keep.
        if (succeeded && m_textRevision == revisionAtStart) {
            rewriteText(QString());
            m_currentTemplate.reset();
            closeDropdowns();
        }
        return succeeded;
    });
}

void CommandTemplateState::insertCommand(Command command)
{
    // /recent replaces the whole line and runs at once, while the other commands are added to what
    // is already typed and wait for the user.
    if (command == Command::recentNotes) {
        rewriteText(CommandLineEditing::recentNotesLine());
        startDeferredRecentRun();
        return;
    }
    QString line = CommandLineEditing::appendCommand(m_text, command);
    if (command == Command::newNote) {
        const ObsidianTemplate lastUsed = lastUsedTemplate();
        m_currentTemplate = lastUsed;
        // The parameter must follow its command, so it is added second: "idea" with the template
        // "Daily" becomes "idea /new_note  $Daily ".
        line = CommandLineEditing::appendTemplateParameter(line, lastUsed.name);
    }
    rewriteText(line);
}
