#pragma once
// The state behind the floating window's command editor: the line, the suggestion
// dropdown and its selection (kept by a SuggestionList), token clicks, the debounced live
// search and execution.
// GUI thread only; the window binds its editor to text and calls handleTextChange()
// after every edit.
#include "common/Utf16Range.h"
#include "models/ArrowDirection.h"
#include "models/Command.h"
#include "models/DropdownItem.h"
#include "models/DropdownType.h"
#include "models/FolderItem.h"
#include "models/HashtagItem.h"
#include "models/ObsidianTemplate.h"
#include "services/CommandLineCatalog.h"
#include "services/CommandLineEditing.h"
#include "services/SuggestionList.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <optional>

class CommandService;
class NotificationHub;
class ObsidianService;
class SettingsService;
class TagIndexService;
class TemplateSyncService;

class CommandTemplateState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showDropdown READ showDropdown NOTIFY showDropdownChanged)
    Q_PROPERTY(DropdownType dropdownType READ dropdownType NOTIFY dropdownTypeChanged)
    Q_PROPERTY(std::optional<Command> selectedCommand READ selectedCommand NOTIFY selectedItemChanged)
    Q_PROPERTY(std::optional<ObsidianTemplate> selectedTemplate READ selectedTemplate NOTIFY selectedItemChanged)
    Q_PROPERTY(QList<Command> filteredCommands READ filteredCommands NOTIFY dropdownItemsChanged)
    Q_PROPERTY(QList<ObsidianTemplate> filteredTemplates READ filteredTemplates NOTIFY dropdownItemsChanged)
    Q_PROPERTY(QList<FolderItem> filteredFolders READ filteredFolders NOTIFY dropdownItemsChanged)
    Q_PROPERTY(QList<HashtagItem> filteredHashtags READ filteredHashtags NOTIFY dropdownItemsChanged)
    Q_PROPERTY(std::optional<Utf16Range> clickedCommandRange READ clickedCommandRange)
    Q_PROPERTY(std::optional<Utf16Range> clickedTemplateRange READ clickedTemplateRange)
    Q_PROPERTY(std::optional<Utf16Range> clickedHashtagRange READ clickedHashtagRange)
    Q_PROPERTY(std::optional<ObsidianTemplate> currentTemplate READ currentTemplate)
    Q_PROPERTY(std::optional<QString> currentFolderName READ currentFolderName)
    Q_PROPERTY(std::optional<HashtagItem> selectedHashtag READ selectedHashtag NOTIFY selectedItemChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool forceTextUpdate READ forceTextUpdate WRITE setForceTextUpdate NOTIFY forceTextUpdateChanged)
    Q_PROPERTY(std::optional<FolderItem> selectedFolder READ selectedFolder NOTIFY selectedItemChanged)
    Q_PROPERTY(QList<DropdownItem> dropdownItems READ dropdownItems NOTIFY dropdownItemsChanged)
    Q_PROPERTY(std::optional<DropdownItem> selectedItem READ selectedItem NOTIFY selectedItemChanged)
public:
    static constexpr std::chrono::milliseconds defaultSearchDelay {300};

    CommandTemplateState(SettingsService &settings, TemplateSyncService &templateSync, CommandService &commandService,
        ObsidianService &vault, TagIndexService &tagIndex, NotificationHub &notifications, QObject *parent = nullptr);

    bool showDropdown() const { return m_suggestions.isShown(); }
    DropdownType dropdownType() const { return m_suggestions.type(); }
    std::optional<Command> selectedCommand() const;
    std::optional<ObsidianTemplate> selectedTemplate() const;
    QList<Command> filteredCommands() const;
    QList<ObsidianTemplate> filteredTemplates() const;
    QList<FolderItem> filteredFolders() const;
    QList<HashtagItem> filteredHashtags() const;
    std::optional<Utf16Range> clickedCommandRange() const { return m_clickedCommandRange; }
    std::optional<Utf16Range> clickedTemplateRange() const { return m_clickedTemplateRange; }
    std::optional<Utf16Range> clickedHashtagRange() const { return m_clickedHashtagRange; }
    std::optional<ObsidianTemplate> currentTemplate() const { return m_currentTemplate; }
    std::optional<QString> currentFolderName() const { return m_currentFolderName; }
    std::optional<HashtagItem> selectedHashtag() const;
    QString text() const { return m_text; }
    void setText(const QString &text);
    bool forceTextUpdate() const { return m_forceTextUpdate; }
    void setForceTextUpdate(bool force);
    std::optional<FolderItem> selectedFolder() const;

    // The rows of the open list; empty while the dropdown is closed.
    QList<DropdownItem> dropdownItems() const { return m_suggestions.items(); }
    // The selected row of the open list.
    std::optional<DropdownItem> selectedItem() const { return m_suggestions.selectedItem(); }

    // How long typing must pause before a live search starts.
    void setSearchDelay(std::chrono::milliseconds delay);

    QString getCurrentCommandInput() const;
    std::optional<QString> getCurrentTemplateInput();
    std::optional<QString> getCurrentFolderInput();
    std::optional<QString> getCurrentHashtagInput() const;
    bool hasExistingTemplate();
    bool hasExistingFolderParameter();

    void handleTextChange();
    void closeDropdowns();

    void selectItem(const DropdownItem &item);
    void handleCommandClick(Utf16Range range, const QString &commandText);
    void handleTemplateClick(Utf16Range range, const QString &templateText);
    void handleHashtagClick(Utf16Range range, const QString &hashtagText);

    // The names the editor marks as template and folder parameters: the cached lists the
    // suggestions read, so that restyling the line on every keystroke never reads the disk.
    QStringList visibleTemplateNames() { return m_catalog.visibleTemplateNames().names(); }
    QStringList vaultFolders() { return m_catalog.vaultFolders(); }

    // True when the key was consumed.
    bool handleArrowKey(ArrowDirection direction);
    // True when a row was chosen.
    bool handleEnterKey();
    // Runs the first command the line contains; true when it ran successfully. While a
    // command runs, a further call does nothing and yields false.
    QFuture<bool> executeCommand();
    bool isCommandRunning() const { return m_commandRunning; }
    // A command's shortcut: /recent replaces the line and lists the newest notes of the whole
    // vault; /search_notes and /new_note (with the last used template) go at the end.
    void insertCommand(Command command);

Q_SIGNALS:
    void showDropdownChanged();
    void dropdownTypeChanged();
    void textChanged();
    void forceTextUpdateChanged();
    void dropdownItemsChanged();
    void selectedItemChanged();

private:
    // Sets text and marks it for the editor to take over.
    void rewriteText(const QString &text);
    // The template /new_note is given next.
    ObsidianTemplate lastUsedTemplate() const;

    // The line holds the command and no "$" parameter of any kind.
    bool lacksParameter(const QString &command) const;
    void insertDefaultParameter(const QString &command, const QString &name);
    void scheduleLiveSearch();

    void updateCommandDropdown(const QString &word);
    void updateTemplateDropdown();
    void updateFolderDropdown();
    void updateHashtagDropdown(const QString &input);
    // Opens the template or folder list on the rows whose names contain the typed input after
    // its "$"; the list is shown even when no row is left.
    void openParameterList(DropdownType kind, QList<DropdownItem> rows, const std::optional<QString> &input);
    QList<DropdownItem> folderRows();
    QList<DropdownItem> templateRows();

    void selectCommand(Command command);
    // Where the chosen command goes: the clicked command token, or the command word typed at
    // the end; none when neither is there.
    std::optional<CommandLineEditing::CommandSplit> commandSplit() const;
    void selectTemplate(const ObsidianTemplate &entry);
    void selectFolder(const FolderItem &folder);
    void selectHashtag(const HashtagItem &item);
    // A clicked range, as long as it still lies inside the text.
    std::optional<Utf16Range> usable(const std::optional<Utf16Range> &range) const;
    // Where a typed token last occurs; absent when it does not occur (the line is left alone).
    std::optional<Utf16Range> lastOccurrence(const std::optional<QString> &token) const;
    // Puts a chosen "$" name in place of the range, followed by one space.
    void putParameter(const std::optional<Utf16Range> &range, const QString &parameter);
    void startDeferredRecentRun();

    SettingsService &m_settings;
    TemplateSyncService &m_templateSync;
    CommandService &m_commandService;
    TagIndexService &m_tagIndex;
    NotificationHub &m_notifications;
    CommandLineCatalog m_catalog;

    SuggestionList m_suggestions;
    std::optional<Utf16Range> m_clickedCommandRange;
    std::optional<Utf16Range> m_clickedTemplateRange;
    std::optional<Utf16Range> m_clickedHashtagRange;
    std::optional<ObsidianTemplate> m_currentTemplate;
    std::optional<QString> m_currentFolderName;
    QString m_text;
    bool m_forceTextUpdate = false;

    QTimer m_searchTimer;
    QString m_pendingQuery;
    // Counts changes of text, so that a finished command can tell whether the user typed on.
    quint64 m_textRevision = 0;
    bool m_commandRunning = false;
};
