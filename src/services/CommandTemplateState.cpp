#include "services/CommandTemplateState.h"

#include "index/TagIndexService.h"
#include "services/CommandLineEditing.h"
#include "services/CommandLineRecognizers.h"
#include "services/CommandService.h"
#include "services/NotificationHub.h"
#include "services/ObsidianService.h"
#include "services/SettingsService.h"
#include "services/TemplateSyncService.h"

#include <QFuture>
#include <concepts>

namespace {

const QString newNoteCommand = Command(Command::newNote).rawValue();
const QString searchNotesCommand = Command(Command::searchNotes).rawValue();
const QString recentCommand = Command(Command::recentNotes).rawValue();
// A typed command word with this prefix counts as leaving /new_note.
const QString newNotePrefix = QStringLiteral("/new");
constexpr qsizetype maximumHashtagRows = 20;

QList<HashtagItem> hashtagRows(const QList<TagIndexService::TagCount> &tags)
{
    QList<HashtagItem> rows;
    for (const TagIndexService::TagCount &entry : tags.first(std::min(tags.size(), maximumHashtagRows)))
        rows.append(HashtagItem {entry.tag, entry.count});
    return rows;
}

bool nameContains(const QString &name, const QString &search)
{
    return search.isEmpty() || name.toLower().contains(search.toLower());
}

} // namespace

CommandTemplateState::CommandTemplateState(QObject *parent)
    : CommandTemplateState(SettingsService::shared(), TemplateSyncService::shared(), CommandService::shared(),
        ObsidianService::shared(), TagIndexService::shared(), NotificationHub::shared(), parent)
{
}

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
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(defaultSearchDelay);
    connect(&m_searchTimer, &QTimer::timeout, this, [this] { m_commandService.performSearch(m_pendingQuery); });
}

template<typename T, typename... Signals>
void CommandTemplateState::assign(T &field, const T &value, Signals... signals)
{
    if constexpr (std::equality_comparable<T>) {
        if (field == value)
            return;
    }
    field = value;
    (Q_EMIT(this->*signals)(), ...);
}

void CommandTemplateState::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    ++m_textRevision;
    Q_EMIT textChanged();
}

void CommandTemplateState::setForceTextUpdate(bool force)
{
    assign(m_forceTextUpdate, force, &CommandTemplateState::forceTextUpdateChanged);
}

void CommandTemplateState::setShowDropdown(bool show)
{
    assign(m_showDropdown, show, &CommandTemplateState::showDropdownChanged);
}

void CommandTemplateState::setDropdownType(DropdownType type)
{
    assign(m_dropdownType, type, &CommandTemplateState::dropdownTypeChanged,
        &CommandTemplateState::dropdownItemsChanged, &CommandTemplateState::selectedItemChanged);
}

void CommandTemplateState::setSelectedCommand(const std::optional<Command> &command)
{
    assign(m_selectedCommand, command, &CommandTemplateState::selectedCommandChanged,
        &CommandTemplateState::selectedItemChanged);
}

void CommandTemplateState::setSelectedTemplate(const std::optional<ObsidianTemplate> &entry)
{
    assign(m_selectedTemplate, entry, &CommandTemplateState::selectedTemplateChanged,
        &CommandTemplateState::selectedItemChanged);
}

void CommandTemplateState::setSelectedFolder(const std::optional<FolderItem> &folder)
{
    assign(m_selectedFolder, folder, &CommandTemplateState::selectedFolderChanged,
        &CommandTemplateState::selectedItemChanged);
}

void CommandTemplateState::setSelectedHashtag(const std::optional<HashtagItem> &hashtag)
{
    assign(m_selectedHashtag, hashtag, &CommandTemplateState::selectedHashtagChanged,
        &CommandTemplateState::selectedItemChanged);
}

void CommandTemplateState::setFilteredCommands(const QList<Command> &commands)
{
    assign(m_filteredCommands, commands, &CommandTemplateState::filteredCommandsChanged,
        &CommandTemplateState::dropdownItemsChanged);
}

void CommandTemplateState::setFilteredTemplates(const QList<ObsidianTemplate> &templates)
{
    assign(m_filteredTemplates, templates, &CommandTemplateState::filteredTemplatesChanged,
        &CommandTemplateState::dropdownItemsChanged);
}

void CommandTemplateState::setFilteredFolders(const QList<FolderItem> &folders)
{
    assign(m_filteredFolders, folders, &CommandTemplateState::filteredFoldersChanged,
        &CommandTemplateState::dropdownItemsChanged);
}

void CommandTemplateState::setFilteredHashtags(const QList<HashtagItem> &hashtags)
{
    assign(m_filteredHashtags, hashtags, &CommandTemplateState::filteredHashtagsChanged,
        &CommandTemplateState::dropdownItemsChanged);
}

void CommandTemplateState::setClickedCommandRange(const std::optional<Utf16Range> &range)
{
    assign(m_clickedCommandRange, range, &CommandTemplateState::clickedCommandRangeChanged);
}

void CommandTemplateState::setClickedTemplateRange(const std::optional<Utf16Range> &range)
{
    assign(m_clickedTemplateRange, range, &CommandTemplateState::clickedTemplateRangeChanged);
}

void CommandTemplateState::setClickedHashtagRange(const std::optional<Utf16Range> &range)
{
    assign(m_clickedHashtagRange, range, &CommandTemplateState::clickedHashtagRangeChanged);
}

void CommandTemplateState::setCurrentTemplate(const std::optional<ObsidianTemplate> &entry)
{
    assign(m_currentTemplate, entry, &CommandTemplateState::currentTemplateChanged);
}

void CommandTemplateState::setCurrentFolderName(const std::optional<QString> &name)
{
    assign(m_currentFolderName, name, &CommandTemplateState::currentFolderNameChanged);
}

void CommandTemplateState::rewriteText(const QString &text)
{
    setText(text);
    setForceTextUpdate(true);
}

QList<DropdownItem> CommandTemplateState::dropdownItems() const
{
    switch (m_dropdownType) {
    case DropdownType::command:
        return {m_filteredCommands.cbegin(), m_filteredCommands.cend()};
    case DropdownType::template_:
        return {m_filteredTemplates.cbegin(), m_filteredTemplates.cend()};
    case DropdownType::folder:
        return {m_filteredFolders.cbegin(), m_filteredFolders.cend()};
    case DropdownType::hashtag:
        return {m_filteredHashtags.cbegin(), m_filteredHashtags.cend()};
    case DropdownType::none:
        break;
    }
    return {};
}

std::optional<DropdownItem> CommandTemplateState::selectedItem() const
{
    switch (m_dropdownType) {
    case DropdownType::command:
        return m_selectedCommand ? std::optional<DropdownItem>(*m_selectedCommand) : std::nullopt;
    case DropdownType::template_:
        return m_selectedTemplate ? std::optional<DropdownItem>(*m_selectedTemplate) : std::nullopt;
    case DropdownType::folder:
        return m_selectedFolder ? std::optional<DropdownItem>(*m_selectedFolder) : std::nullopt;
    case DropdownType::hashtag:
        return m_selectedHashtag ? std::optional<DropdownItem>(*m_selectedHashtag) : std::nullopt;
    case DropdownType::none:
        break;
    }
    return std::nullopt;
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
    if (m_clickedCommandRange || m_clickedTemplateRange) {
        closeDropdowns();
        return;
    }
    // A clicked hashtag's range describes the text before this edit; a later choice must
    // replace the typed hashtag instead.
    setClickedHashtagRange(std::nullopt);

    if (lacksParameter(recentCommand)) {
        insertDefaultParameter(recentCommand, ObsidianService::allFoldersName());
        setCurrentFolderName(ObsidianService::allFoldersName());
    }

    if (m_text.contains(searchNotesCommand)) {
        scheduleLiveSearch();
        if (const std::optional<QString> hashtag = getCurrentHashtagInput())
            updateHashtagDropdown(*hashtag);
        else
            closeDropdowns();
        return;
    }

    m_searchTimer.stop();
    const QString word = getCurrentCommandInput();
    if (lacksParameter(newNoteCommand)) {
        const ObsidianTemplate lastUsed = m_settings.getLastUsedTemplate(m_templateSync.syncedTemplates());
        setCurrentTemplate(lastUsed);
        insertDefaultParameter(newNoteCommand, lastUsed.name);
    }
    if (!m_text.contains(newNoteCommand) && m_currentTemplate)
        setCurrentTemplate(std::nullopt);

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
    return m_text.contains(command) && !m_text.contains(u'$');
}

void CommandTemplateState::insertDefaultParameter(const QString &command, const QString &name)
{
    rewriteText(CommandLineEditing::insertParameter(m_text, command, CommandLineEditing::parameter(name)));
}

void CommandTemplateState::scheduleLiveSearch()
{
    m_searchTimer.stop();
    const QString query = CommandLineEditing::searchQuery(m_text);
    if (query.isEmpty())
        return;
    m_pendingQuery = query;
    m_searchTimer.start();
}

void CommandTemplateState::updateCommandDropdown(const QString &word)
{
    QList<Command> candidates;
    const QString search = word.mid(1).toLower();
    for (const Command command : Command::allCases()) {
        if (word.size() == 1 || command.rawValue().toLower().contains(search))
            candidates.append(command);
    }
    setFilteredCommands(candidates);
    if (candidates.isEmpty()) {
        closeDropdowns();
        return;
    }
    setShowDropdown(true);
    setDropdownType(DropdownType::command);
    setSelectedTemplate(std::nullopt);
    if (!m_selectedCommand || !candidates.contains(*m_selectedCommand))
        setSelectedCommand(candidates.first());
}

void CommandTemplateState::updateTemplateDropdown()
{
    const QString search = getCurrentTemplateInput().value_or(QString()).mid(1);
    QList<ObsidianTemplate> listed;
    for (const ObsidianTemplate &entry : m_catalog.visibleTemplates()) {
        if (nameContains(entry.name, search))
            listed.append(entry);
    }
    setFilteredTemplates(listed);
    setShowDropdown(true);
    setDropdownType(DropdownType::template_);
    setSelectedCommand(std::nullopt);
    const bool selectionListed = m_selectedTemplate
        && std::any_of(listed.cbegin(), listed.cend(), [this](auto &e) { return e.id == m_selectedTemplate->id; });
    if (!selectionListed)
        setSelectedTemplate(listed.isEmpty() ? std::nullopt : std::optional(listed.first()));
}

void CommandTemplateState::updateFolderDropdown()
{
    if (m_dropdownType != DropdownType::folder)
        m_catalog.refreshFolders();
    const QString search = getCurrentFolderInput().value_or(QString()).mid(1);
    QList<FolderItem> listed;
    for (const FolderItem &row : folderRows()) {
        if (nameContains(row.name, search))
            listed.append(row);
    }
    setFilteredFolders(listed);
    setShowDropdown(true);
    setDropdownType(DropdownType::folder);
    setSelectedCommand(std::nullopt);
    const bool selectionListed = m_selectedFolder && std::any_of(listed.cbegin(), listed.cend(), [this](auto &row) {
        return row.name == m_selectedFolder->name;
    });
    if (!selectionListed)
        setSelectedFolder(listed.isEmpty() ? std::nullopt : std::optional(listed.first()));
}

void CommandTemplateState::updateHashtagDropdown(const QString &input)
{
    const QList<HashtagItem> listed = hashtagRows(m_tagIndex.searchTags(input.mid(1)));
    setFilteredHashtags(listed);
    if (listed.isEmpty()) {
        closeDropdowns();
        return;
    }
    setShowDropdown(true);
    setDropdownType(DropdownType::hashtag);
    setSelectedCommand(std::nullopt);
    setSelectedTemplate(std::nullopt);
    setSelectedFolder(std::nullopt);
    const bool selectionListed = m_selectedHashtag
        && std::any_of(listed.cbegin(), listed.cend(), [this](auto &row) { return row.tag == m_selectedHashtag->tag; });
    if (!selectionListed)
        setSelectedHashtag(listed.first());
}

QList<FolderItem> CommandTemplateState::folderRows()
{
    QList<FolderItem> rows;
    for (const QString &name : m_catalog.folderCandidates().names())
        rows.append(FolderItem {name});
    return rows;
}

void CommandTemplateState::closeDropdowns()
{
    setShowDropdown(false);
    setDropdownType(DropdownType::none);
    setSelectedCommand(std::nullopt);
    setSelectedTemplate(std::nullopt);
    setSelectedFolder(std::nullopt);
    setSelectedHashtag(std::nullopt);
    setClickedCommandRange(std::nullopt);
    setClickedTemplateRange(std::nullopt);
    setClickedHashtagRange(std::nullopt);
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
    setSelectedCommand(command);
    const std::optional<CommandLineEditing::CommandSplit> split = commandSplit();
    if (!split) {
        closeDropdowns();
        return;
    }
    std::optional<ObsidianTemplate> lastUsed;
    if (command == Command::newNote)
        lastUsed = m_settings.getLastUsedTemplate(m_templateSync.syncedTemplates());
    const bool runsRecent = command == Command::recentNotes && !split->leavingNewNote;
    rewriteText(CommandLineEditing::replaceCommand(
        *split, command, lastUsed ? lastUsed->name : QString(), m_catalog.visibleTemplateNames().names()));
    if (runsRecent)
        setCurrentFolderName(ObsidianService::allFoldersName());
    else
        setCurrentTemplate(lastUsed);
    closeDropdowns();
    if (runsRecent)
        startDeferredRecentRun();
}

std::optional<CommandLineEditing::CommandSplit> CommandTemplateState::commandSplit() const
{
    if (const std::optional<Utf16Range> range = usable(m_clickedCommandRange))
        return CommandLineEditing::CommandSplit {
            m_text.left(range->location), m_text.mid(range->end()), QString(), range->of(m_text) == newNoteCommand};
    const QString input = getCurrentCommandInput();
    const qsizetype position = input.isEmpty() ? -1 : m_text.lastIndexOf(input);
    if (position < 0)
        return std::nullopt;
    return CommandLineEditing::CommandSplit {m_text.left(position), m_text.mid(position + input.size()),
        QStringLiteral(" "), input.startsWith(newNotePrefix) || m_text.contains(newNoteCommand)};
}

void CommandTemplateState::selectTemplate(const ObsidianTemplate &entry)
{
    setSelectedTemplate(entry);
    setCurrentTemplate(entry);
    const std::optional<Utf16Range> range = usable(m_clickedTemplateRange);
    putParameter(range ? range : lastOccurrence(getCurrentTemplateInput()), u'$' + entry.name);
    m_settings.setLastUsedTemplateId(entry.id);
    closeDropdowns();
}

void CommandTemplateState::selectFolder(const FolderItem &folder)
{
    setSelectedFolder(folder);
    setCurrentFolderName(folder.name);
    const std::optional<Utf16Range> range = usable(m_clickedTemplateRange);
    putParameter(range ? range : lastOccurrence(getCurrentFolderInput()), u'$' + folder.name);
    closeDropdowns();
    startDeferredRecentRun();
}

void CommandTemplateState::selectHashtag(const HashtagItem &item)
{
    setSelectedHashtag(item);
    const QString hashtag = u'#' + item.tag;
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
    if (!range || !range->fitsIn(m_text.size()))
        return std::nullopt;
    return range;
}

std::optional<Utf16Range> CommandTemplateState::lastOccurrence(const std::optional<QString> &token) const
{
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
    m_commandService.executeRecentNotesCommand(m_text);
}

void CommandTemplateState::handleCommandClick(Utf16Range range, const QString &)
{
    setClickedCommandRange(range);
    setShowDropdown(true);
    setDropdownType(DropdownType::command);
    setFilteredCommands(Command::allCases());
    setSelectedCommand(m_filteredCommands.first());
    setSelectedTemplate(std::nullopt);
    setClickedTemplateRange(std::nullopt);
}

void CommandTemplateState::handleTemplateClick(Utf16Range range, const QString &)
{
    setClickedTemplateRange(range);
    if (!m_text.contains(recentCommand)) {
        setDropdownType(DropdownType::template_);
        setFilteredTemplates(m_catalog.visibleTemplates());
        setSelectedTemplate(m_filteredTemplates.isEmpty() ? std::nullopt : std::optional(m_filteredTemplates.first()));
        setSelectedFolder(std::nullopt);
    } else {
        m_catalog.refreshFolders();
        setDropdownType(DropdownType::folder);
        setFilteredFolders(folderRows());
        setSelectedFolder(m_filteredFolders.first());
        setSelectedTemplate(std::nullopt);
    }
    setShowDropdown(true);
    setSelectedCommand(std::nullopt);
    setClickedCommandRange(std::nullopt);
}

void CommandTemplateState::handleHashtagClick(Utf16Range range, const QString &)
{
    setClickedHashtagRange(range);
    const QList<HashtagItem> listed = hashtagRows(m_tagIndex.getAllTagsWithCounts());
    setFilteredHashtags(listed);
    if (listed.isEmpty()) {
        // With no tags there is nothing to choose from: leave a plainly closed dropdown.
        closeDropdowns();
        return;
    }
    setDropdownType(DropdownType::hashtag);
    setSelectedHashtag(listed.first());
    setShowDropdown(true);
    setSelectedCommand(std::nullopt);
    setSelectedTemplate(std::nullopt);
    setSelectedFolder(std::nullopt);
    setClickedCommandRange(std::nullopt);
    setClickedTemplateRange(std::nullopt);
}

bool CommandTemplateState::handleArrowKey(ArrowDirection direction)
{
    if (!m_showDropdown)
        return false;
    const QList<DropdownItem> rows = dropdownItems();
    if (rows.isEmpty())
        return false;
    const std::optional<DropdownItem> selected = selectedItem();
    const qsizetype index = selected ? rows.indexOf(*selected) : -1;
    if (index < 0) {
        selectItemAtIndex(0, std::nullopt);
        return true;
    }
    if (direction == ArrowDirection::up && index > 0)
        selectItemAtIndex(index - 1, direction);
    else if (direction == ArrowDirection::down && index < rows.size() - 1)
        selectItemAtIndex(index + 1, direction);
    return true;
}

void CommandTemplateState::selectItemAtIndex(qsizetype index, std::optional<ArrowDirection> direction)
{
    const QList<DropdownItem> rows = dropdownItems();
    if (index < 0 || index >= rows.size())
        return;
    const DropdownItem &row = rows.at(index);
    if (const Command *command = row.command())
        setSelectedCommand(*command);
    else if (const ObsidianTemplate *entry = row.obsidianTemplate())
        setSelectedTemplate(*entry);
    else if (const FolderItem *folder = row.folder())
        setSelectedFolder(*folder);
    else if (const HashtagItem *hashtag = row.hashtag())
        setSelectedHashtag(*hashtag);
    m_notifications.postScrollToSelectedItem(direction);
}

bool CommandTemplateState::handleEnterKey()
{
    const std::optional<DropdownItem> selected = selectedItem();
    if (!m_showDropdown || !selected)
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
    m_commandRunning = true;
    const quint64 revisionAtStart = m_textRevision;
    return m_commandService.executeCommand(*command, line).then(this, [this, revisionAtStart](bool succeeded) {
        m_commandRunning = false;
        // What the user typed while the command ran is theirs to keep.
        if (succeeded && m_textRevision == revisionAtStart) {
            rewriteText(QString());
            setCurrentTemplate(std::nullopt);
            closeDropdowns();
        }
        return succeeded;
    });
}
