#pragma once
// The single access point to the application's settings. Holds nothing itself: every
// accessor reads or writes the settings store at once, so all parts see a change at once.
#include "models/ObsidianTemplate.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <optional>

class SettingsService : public QObject {
    Q_OBJECT
public:
    // Stored keys, verbatim; "LaunchAtLogin" belongs to the launch-at-login manager.
    struct Keys {
        static constexpr char obsidianFolderPath[] = "ObsidianFolderPath";
        static constexpr char obsidianTemplate[] = "ObsidianTemplate";
        static constexpr char obsidianTemplates[] = "ObsidianTemplates";
        static constexpr char lastUsedTemplateId[] = "LastUsedTemplateId";
        static constexpr char templatesFolderPath[] = "TemplatesFolderPath";
        static constexpr char recentFilesCount[] = "RecentFilesCount";
        static constexpr char syncedTemplatePreferences[] = "SyncedTemplatePreferences";
        static constexpr char globalHotkeyCode[] = "GlobalHotkeyCode";
        static constexpr char globalHotkeyModifiers[] = "GlobalHotkeyModifiers";
        static constexpr char onboardingCompleted[] = "OnboardingCompleted";
        // Where stored templates that could not be decoded are kept before anything replaces them.
        static constexpr char obsidianTemplatesUnreadable[] = "ObsidianTemplatesUnreadable";
    };

    struct Texts {
        static constexpr char notWritten[] = "%1 was not saved: %2";
        static constexpr char fileIsFolder[] = "the settings file %1 is a folder";
        static constexpr char fileNotWritable[] = "the settings file %1 cannot be written";
        static constexpr char fileUnreadable[]
            = "The settings file %1 could not be read, so Mirvale starts as on a first run";
        static constexpr char copyKept[] = "; a copy of it was kept as %1";
    };

    static constexpr int defaultRecentFilesCount = 10;
    // The macOS virtual key code of B.
    static constexpr int defaultGlobalHotkeyCode = 11;
    // Command (0x100000) plus Option (0x80000) as macOS modifier flags.
    static constexpr quint64 defaultGlobalHotkeyModifiers = 0x180000;
    static QString defaultObsidianTemplateText();

    // A folder path that starts with "~" read as starting at the home folder.
    static QString expandedHome(const QString &path);

    static SettingsService &shared();
    explicit SettingsService(QObject *parent = nullptr);

    // Why the settings file cannot be read, once it has been kept aside where that matters;
    // empty while it reads well (or does not exist yet).
    QString storeProblem();

    // Folder settings read "~" at their start as the home folder.
    std::optional<QString> obsidianFolderPath() const;
    void setObsidianFolderPath(const std::optional<QString> &path);

    QString obsidianTemplate() const;
    void setObsidianTemplate(const QString &text);

    // The stored templates; the three built-in ones when nothing readable is stored.
    QList<ObsidianTemplate> obsidianTemplates() const;
    // Stores only the regular templates, in their order. Stored data that does not decode is
    // first kept under Keys::obsidianTemplatesUnreadable (or a dated key beside it).
    void setObsidianTemplates(const QList<ObsidianTemplate> &templates);
    // Something is stored under "ObsidianTemplates" that does not decode.
    bool storedTemplatesUnreadable() const;
    // The key of the copy this run kept of undecodable templates; empty when none was kept.
    QString unreadableTemplatesCopyKey() const { return m_unreadableTemplatesCopyKey; }

    // The stored templates followed by the given synced ones. Any thread, with the synced list
    // taken on the GUI thread; TemplateLibrary takes it for callers there.
    QList<ObsidianTemplate> getAllTemplates(const QList<ObsidianTemplate> &syncedTemplates) const;

    std::optional<QUuid> lastUsedTemplateId() const;
    void setLastUsedTemplateId(const std::optional<QUuid> &id);

    // The template to use when none is named, among the stored and the given synced ones; never fails.
    ObsidianTemplate getLastUsedTemplate(const QList<ObsidianTemplate> &syncedTemplates) const;

    std::optional<QString> templatesFolderPath() const;
    void setTemplatesFolderPath(const std::optional<QString> &path);

    int recentFilesCount() const;
    void setRecentFilesCount(int count);

    bool getSyncedTemplateShowInDropdown(const QUuid &templateId) const;
    void setSyncedTemplateShowInDropdown(const QUuid &templateId, bool showInDropdown);

    int globalHotkeyCode() const;
    void setGlobalHotkeyCode(int keyCode);

    quint64 globalHotkeyModifiers() const;
    void setGlobalHotkeyModifiers(quint64 modifiers);

    bool onboardingCompleted() const;
    void setOnboardingCompleted(bool completed);

Q_SIGNALS:
    // Emitted after every write, with the key written (one of Keys).
    void settingChanged(const QString &key);
    // A write that did not reach the settings file: the key keeps its stored value. The reason
    // is a full sentence naming the key.
    void writeFailed(const QString &key, const QString &reason);

private:
    QHash<QString, bool> getSyncedTemplatePreferences() const;
    void saveSyncedTemplatePreferences(const QHash<QString, bool> &preferences);
    std::optional<QString> optionalString(const char *key) const;
    void setOptionalString(const char *key, const std::optional<QString> &value);
    void write(const char *key, const QVariant &value);
    // Keeps a copy of a settings file that does not parse, before a write replaces it.
    void keepUnreadableFile(const QString &fileName);
    QString writeFailureReason(const QString &fileName) const;

    QString m_unreadableTemplatesCopyKey;
    QString m_unreadableFileCopy;
};
