#pragma once
// The state behind the floating window's command editor: the line, the suggestion
// dropdown and its selection, token clicks, the debounced live search and execution.
// GUI thread only; the window binds its editor to text and calls handleTextChange()
// after every edit.
#include "models/ArrowDirection.h"
#include "models/Command.h"
#include "models/DropdownItem.h"
#include "models/DropdownType.h"
#include "models/FolderItem.h"
#include "models/HashtagItem.h"
#include "models/ObsidianTemplate.h"
#include "models/Utf16Range.h"
#include "services/CommandLineCatalog.h"
#include "services/CommandLineEditing.h"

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
    Q_PROPERTY(std::optional<Command> selectedCommand READ selectedCommand NOTIFY selectedCommandChanged)
    Q_PROPERTY(std::optional<ObsidianTemplate> selectedTemplate READ selectedTemplate NOTIFY selectedTemplateChanged)
    Q_PROPERTY(QList<Command> filteredCommands READ filteredCommands NOTIFY filteredCommandsChanged)
    Q_PROPERTY(QList<ObsidianTemplate> filteredTemplates READ filteredTemplates NOTIFY filteredTemplatesChanged)
    Q_PROPERTY(QList<FolderItem> filteredFolders READ filteredFolders NOTIFY filteredFoldersChanged)
    Q_PROPERTY(QList<HashtagItem> filteredHashtags READ filteredHashtags NOTIFY filteredHashtagsChanged)
    Q_PROPERTY(std::optional<Utf16Range> clickedCommandRange READ clickedCommandRange NOTIFY clickedCommandRangeChanged)
    Q_PROPERTY(
        std::optional<Utf16Range> clickedTemplateRange READ clickedTemplateRange NOTIFY clickedTemplateRangeChanged)
    Q_PROPERTY(std::optional<Utf16Range> clickedHashtagRange READ clickedHashtagRange NOTIFY clickedHashtagRangeChanged)
    Q_PROPERTY(std::optional<ObsidianTemplate> currentTemplate READ currentTemplate NOTIFY currentTemplateChanged)
    Q_PROPERTY(std::optional<QString> currentFolderName READ currentFolderName NOTIFY currentFolderNameChanged)
    Q_PROPERTY(std::optional<HashtagItem> selectedHashtag READ selectedHashtag NOTIFY selectedHashtagChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool forceTextUpdate READ forceTextUpdate WRITE setForceTextUpdate NOTIFY forceTextUpdateChanged)
    Q_PROPERTY(std::optional<FolderItem> selectedFolder READ selectedFolder NOTIFY selectedFolderChanged)
    Q_PROPERTY(QList<DropdownItem> dropdownItems READ dropdownItems NOTIFY dropdownItemsChanged)
    Q_PROPERTY(std::optional<DropdownItem> selectedItem READ selectedItem NOTIFY selectedItemChanged)
public:
    static constexpr std::chrono::milliseconds defaultSearchDelay {300};

    // Uses the shared services.
    explicit CommandTemplateState(QObject *parent = nullptr);
    CommandTemplateState(SettingsService &settings, TemplateSyncService &templateSync, CommandService &commandService,
        ObsidianService &vault, TagIndexService &tagIndex, NotificationHub &notifications, QObject *parent = nullptr);

    bool showDropdown() const { return m_showDropdown; }
    DropdownType dropdownType() const { return m_dropdownType; }
    std::optional<Command> selectedCommand() const { return m_selectedCommand; }
    std::optional<ObsidianTemplate> selectedTemplate() const { return m_selectedTemplate; }
    QList<Command> filteredCommands() const { return m_filteredCommands; }
    QList<ObsidianTemplate> filteredTemplates() const { return m_filteredTemplates; }
    QList<FolderItem> filteredFolders() const { return m_filteredFolders; }
    QList<HashtagItem> filteredHashtags() const { return m_filteredHashtags; }
    std::optional<Utf16Range> clickedCommandRange() const { return m_clickedCommandRange; }
    std::optional<Utf16Range> clickedTemplateRange() const { return m_clickedTemplateRange; }
    std::optional<Utf16Range> clickedHashtagRange() const { return m_clickedHashtagRange; }
    std::optional<ObsidianTemplate> currentTemplate() const { return m_currentTemplate; }
    std::optional<QString> currentFolderName() const { return m_currentFolderName; }
    std::optional<HashtagItem> selectedHashtag() const { return m_selectedHashtag; }
    QString text() const { return m_text; }
    void setText(const QString &text);
    bool forceTextUpdate() const { return m_forceTextUpdate; }
    void setForceTextUpdate(bool force);
    // The template /new_note will use; the window sets it when it inserts the command.
    void setCurrentTemplate(const std::optional<ObsidianTemplate> &entry);
    std::optional<FolderItem> selectedFolder() const { return m_selectedFolder; }

    // The rows of the open list; empty while the dropdown is closed.
    QList<DropdownItem> dropdownItems() const;
    // The selected row of the open list.
    std::optional<DropdownItem> selectedItem() const;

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

Q_SIGNALS:
    void showDropdownChanged();
    void dropdownTypeChanged();
    void selectedCommandChanged();
    void selectedTemplateChanged();
    void filteredCommandsChanged();
    void filteredTemplatesChanged();
    void filteredFoldersChanged();
    void filteredHashtagsChanged();
    void clickedCommandRangeChanged();
    void clickedTemplateRangeChanged();
    void clickedHashtagRangeChanged();
    void currentTemplateChanged();
    void currentFolderNameChanged();
    void selectedHashtagChanged();
    void textChanged();
    void forceTextUpdateChanged();
    void selectedFolderChanged();
    void dropdownItemsChanged();
    void selectedItemChanged();

private:
    template<typename T, typename... Signals> void assign(T &field, const T &value, Signals... signals);

    void setShowDropdown(bool show);
    void setDropdownType(DropdownType type);
    void setSelectedCommand(const std::optional<Command> &command);
    void setSelectedTemplate(const std::optional<ObsidianTemplate> &entry);
    void setSelectedFolder(const std::optional<FolderItem> &folder);
    void setSelectedHashtag(const std::optional<HashtagItem> &hashtag);
    void setFilteredCommands(const QList<Command> &commands);
    void setFilteredTemplates(const QList<ObsidianTemplate> &templates);
    void setFilteredFolders(const QList<FolderItem> &folders);
    void setFilteredHashtags(const QList<HashtagItem> &hashtags);
    void setClickedCommandRange(const std::optional<Utf16Range> &range);
    void setClickedTemplateRange(const std::optional<Utf16Range> &range);
    void setClickedHashtagRange(const std::optional<Utf16Range> &range);
    void setCurrentFolderName(const std::optional<QString> &name);
    // Sets text and marks it for the editor to take over.
    void rewriteText(const QString &text);

    // The line holds the command and no "$" parameter of any kind.
    bool lacksParameter(const QString &command) const;
    void insertDefaultParameter(const QString &command, const QString &name);
    void scheduleLiveSearch();

    void updateCommandDropdown(const QString &word);
    void updateTemplateDropdown();
    void updateFolderDropdown();
    void updateHashtagDropdown(const QString &input);
    QList<FolderItem> folderRows();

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

    void selectItemAtIndex(qsizetype index, std::optional<ArrowDirection> direction);

    SettingsService &m_settings;
    TemplateSyncService &m_templateSync;
    CommandService &m_commandService;
    TagIndexService &m_tagIndex;
    NotificationHub &m_notifications;
    CommandLineCatalog m_catalog;

    bool m_showDropdown = false;
    DropdownType m_dropdownType = DropdownType::none;
    std::optional<Command> m_selectedCommand;
    std::optional<ObsidianTemplate> m_selectedTemplate;
    QList<Command> m_filteredCommands;
    QList<ObsidianTemplate> m_filteredTemplates;
    QList<FolderItem> m_filteredFolders;
    QList<HashtagItem> m_filteredHashtags;
    std::optional<Utf16Range> m_clickedCommandRange;
    std::optional<Utf16Range> m_clickedTemplateRange;
    std::optional<Utf16Range> m_clickedHashtagRange;
    std::optional<ObsidianTemplate> m_currentTemplate;
    std::optional<QString> m_currentFolderName;
    std::optional<HashtagItem> m_selectedHashtag;
    QString m_text;
    bool m_forceTextUpdate = false;
    std::optional<FolderItem> m_selectedFolder;

    QTimer m_searchTimer;
    QString m_pendingQuery;
    // Counts changes of text, so that a finished command can tell whether the user typed on.
    quint64 m_textRevision = 0;
    bool m_commandRunning = false;
};
