/*
 * Keeps the application's settings in QSettings and puts a usable default in place of values that
 * are unset or out of range. Getters read the store afresh, so the object caches no setting.
 * Setters end in write() or, for clearing a key, in setOptionalString(); both sync at once and
 * report the outcome only through settingChanged or writeFailed. What cannot be read is copied
 * before it is replaced: a damaged file beside itself, undecodable templates under another key.
 * The object remembers where those copies went.
 */
#include "SettingsService.h"

#include "common/ConsoleLog.h"
#include "common/LoggingCategories.h"
#include "common/SharedInstance.h"
#include "models/TemplateDecodingError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <limits>

namespace {

QString keyName(const char *key)
{
    return QString::fromLatin1(key);
}

// An unset key gives an invalid QVariant, which callers use to tell "never stored" from an empty
// value.
QVariant stored(const char *key)
{
    return QSettings().value(keyName(key));
}

// Unset or non-numeric values give 0, which the range checks of the callers turn into their
// defaults.
qint64 storedInteger(const char *key)
{
    bool ok = false;
    const qint64 value = stored(key).toLongLong(&ok);
    return ok ? value : 0;
}

QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

std::optional<QString> withHomeExpanded(const std::optional<QString> &path)
{
    if (!path)
        return path;
    return SettingsService::expandedHome(*path);
}

// The store parses its lines only when they are first read: a line it cannot read sets the
// format error then.
QSettings::Status parsedStatus(const QSettings &settings)
{
    settings.allKeys();
    return settings.status();
}

// A name beside the original that no file has yet.
QString freeCopyName(const QString &fileName)
{
    const QString plain = fileName + QStringLiteral(".unreadable");
    if (!QFileInfo::exists(plain))
        return plain;
    // This second name is not checked, but QFile::copy() never overwrites, so a clash makes the
    // copy fail and leaves the earlier one intact.
    return plain + u'-' + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
}

// The order matters: getLastUsedTemplate() falls back on the first visible entry.
QList<ObsidianTemplate> builtInTemplates()
{
    return {
        ObsidianTemplate::defaultTemplate(), ObsidianTemplate::meetingTemplate(), ObsidianTemplate::dailyTemplate()};
}

} // namespace

QString SettingsService::defaultObsidianTemplateText()
{
    return ObsidianTemplate::defaultTemplate().content;
}

QString SettingsService::expandedHome(const QString &path)
{
    // With the home folder "/home/u", "~/Notes" becomes "/home/u/Notes"; "~bob/Notes" is returned
    // unchanged, because only the current user's home is expanded.
    if (path == u'~' || path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

SettingsService &SettingsService::shared()
{
    return SharedInstance<SettingsService>::current();
}

SettingsService::SettingsService(QObject *parent)
    : QObject(parent)
{
}

// Returns an empty text when the store can be read. A format error first has the file copied, so
// that the message can say where the copy is; an access error does not try a copy.
QString SettingsService::storeProblem()
{
    const QSettings settings;
    switch (parsedStatus(settings)) {
    case QSettings::NoError:
        return {};
    case QSettings::FormatError:
        keepUnreadableFile(settings.fileName());
        break;
    case QSettings::AccessError:
        break;
    }
    QString problem = text(Texts::fileUnreadable).arg(QDir::toNativeSeparators(settings.fileName()));
    if (!m_unreadableFileCopy.isEmpty())
        problem += text(Texts::copyKept).arg(QDir::toNativeSeparators(m_unreadableFileCopy));
    return problem;
}

std::optional<QString> SettingsService::obsidianFolderPath() const
{
    // Expanded on reading as well as in the setter, so that a "~" typed into the settings file by
    // hand works too.
    return withHomeExpanded(optionalString(Keys::obsidianFolderPath));
}

void SettingsService::setObsidianFolderPath(const std::optional<QString> &path)
{
    setOptionalString(Keys::obsidianFolderPath, withHomeExpanded(path));
}

QString SettingsService::obsidianTemplate() const
{
    // Only an unset key gives the default text; a stored empty template is returned as it is.
    return optionalString(Keys::obsidianTemplate).value_or(defaultObsidianTemplateText());
}

void SettingsService::setObsidianTemplate(const QString &text)
{
    write(Keys::obsidianTemplate, text);
}

QList<ObsidianTemplate> SettingsService::obsidianTemplates() const
{
    const QVariant data = stored(Keys::obsidianTemplates);
    if (!data.isValid())
        return builtInTemplates();
    try {
        return ObsidianTemplate::decodeList(data.toByteArray());
    } catch (const TemplateDecodingError &) {
        // Unreadable data stays stored until the next write replaces it.
        return builtInTemplates();
    }
}

// obsidianTemplates() returns the built-in list both for an unset key and for undecodable data;
// this tells the two apart, so that the setter knows when there is something to keep. An unset key
// counts as readable.
bool SettingsService::storedTemplatesUnreadable() const
{
    const QVariant data = stored(Keys::obsidianTemplates);
    if (!data.isValid())
        return false;
    try {
        ObsidianTemplate::decodeList(data.toByteArray());
        return false;
    } catch (const TemplateDecodingError &) {
        return true;
    }
}

// Stores the templates that are not synced. If the data now stored cannot be decoded, it is copied
// under another key first, and the new list is written only once that copy is confirmed.
void SettingsService::setObsidianTemplates(const QList<ObsidianTemplate> &templates)
{
    if (storedTemplatesUnreadable()) {
        // Never over a copy of other data: the user may still want to mend that one.
        const QVariant data = stored(Keys::obsidianTemplates);
        // The plain key is used when it is free or already holds this very data, so repeated calls
        // make no further copies; if it holds other data, the current time is appended.
        QString copyKey = text(Keys::obsidianTemplatesUnreadable);
        const QVariant earlierCopy = QSettings().value(copyKey);
        if (earlierCopy.isValid() && earlierCopy != data)
            copyKey += u'-' + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
        const QByteArray copyName = copyKey.toLatin1();
        write(copyName.constData(), data);
        // write() returns nothing, so the copy is read back. Without it the new list is given up,
        // because storing it would destroy the only copy of the old data; listeners have then had
        // writeFailed for the copy's key.
        if (QSettings().value(copyKey) != data)
            return;
        m_unreadableTemplatesCopyKey = copyKey;
        ConsoleLog::line(lcSettingsService(),
            QStringLiteral("The stored templates could not be read; kept them under %1").arg(copyKey));
    }
    // Synced templates are handed in by callers on each read; storing them as well would make
    // getAllTemplates() list them twice.
    QList<ObsidianTemplate> regular;
    for (const ObsidianTemplate &entry : templates) {
        if (!entry.isSynced())
            regular.append(entry);
    }
    write(Keys::obsidianTemplates, ObsidianTemplate::encodeList(regular));
}

QList<ObsidianTemplate> SettingsService::getAllTemplates(const QList<ObsidianTemplate> &syncedTemplates) const
{
    return obsidianTemplates() + syncedTemplates;
}

std::optional<QUuid> SettingsService::lastUsedTemplateId() const
{
    const std::optional<QString> text = optionalString(Keys::lastUsedTemplateId);
    if (!text)
        return std::nullopt;
    const QUuid id = ObsidianTemplate::uuidFromString(*text);
    // A null id is accepted only if the text is exactly what uuidString() gives for it; any other
    // text that yields a null id counts as unset.
    if (id.isNull() && *text != ObsidianTemplate::uuidString(QUuid()))
        return std::nullopt;
    return id;
}

void SettingsService::setLastUsedTemplateId(const std::optional<QUuid> &id)
{
    setOptionalString(Keys::lastUsedTemplateId,
        id ? std::optional<QString>(ObsidianTemplate::uuidString(*id)) : std::optional<QString>());
}

// Tries four choices in turn: the last used template if it is still shown in the dropdown, the
// first one shown, the first of all, and the built-in default, so there is always a result. If A
// was used last but is now hidden while B and C are shown, B is returned.
ObsidianTemplate SettingsService::getLastUsedTemplate(const QList<ObsidianTemplate> &syncedTemplates) const
{
    QList<ObsidianTemplate> visible;
    for (const ObsidianTemplate &entry : getAllTemplates(syncedTemplates)) {
        if (entry.showInDropdown)
            visible.append(entry);
    }
    if (const std::optional<QUuid> lastUsed = lastUsedTemplateId()) {
        for (const ObsidianTemplate &entry : visible) {
            if (entry.id == *lastUsed)
                return entry;
        }
    }
    if (!visible.isEmpty())
        return visible.first();
    const QList<ObsidianTemplate> all = getAllTemplates(syncedTemplates);
    if (!all.isEmpty())
        return all.first();
    return ObsidianTemplate::defaultTemplate();
}

std::optional<QString> SettingsService::templatesFolderPath() const
{
    return withHomeExpanded(optionalString(Keys::templatesFolderPath));
}

void SettingsService::setTemplatesFolderPath(const std::optional<QString> &path)
{
    setOptionalString(Keys::templatesFolderPath, withHomeExpanded(path));
}

int SettingsService::recentFilesCount() const
{
    const qint64 count = storedInteger(Keys::recentFilesCount);
    // The upper bound guards the narrowing to int: 0, -5 and 3000000000 all give the default.
    return count < 1 || count > std::numeric_limits<int>::max() ? defaultRecentFilesCount : int(count);
}

void SettingsService::setRecentFilesCount(int count)
{
    // Stored unchecked; the getter does the range check, so a count below 1 reads back as the
    // default.
    write(Keys::recentFilesCount, count);
}

bool SettingsService::getSyncedTemplateShowInDropdown(const QUuid &templateId) const
{
    // A synced template without a saved preference is shown.
    return getSyncedTemplatePreferences().value(ObsidianTemplate::uuidString(templateId), true);
}

void SettingsService::setSyncedTemplateShowInDropdown(const QUuid &templateId, bool showInDropdown)
{
    // The preferences are stored as one value, so changing one entry means reading the map,
    // altering it and writing it back whole.
    QHash<QString, bool> preferences = getSyncedTemplatePreferences();
    preferences.insert(ObsidianTemplate::uuidString(templateId), showInDropdown);
    saveSyncedTemplatePreferences(preferences);
}

int SettingsService::globalHotkeyCode() const
{
    const qint64 code = storedInteger(Keys::globalHotkeyCode);
    // Code and modifiers are checked separately, so one can come from the store while the other is
    // a default.
    return code < 1 || code > std::numeric_limits<int>::max() ? defaultGlobalHotkeyCode : int(code);
}

void SettingsService::setGlobalHotkeyCode(int keyCode)
{
    write(Keys::globalHotkeyCode, keyCode);
}

quint64 SettingsService::globalHotkeyModifiers() const
{
    const qint64 modifiers = storedInteger(Keys::globalHotkeyModifiers);
    // Zero counts as unset, so a stored 0 reads back as the default modifiers.
    return modifiers < 1 ? defaultGlobalHotkeyModifiers : quint64(modifiers);
}

void SettingsService::setGlobalHotkeyModifiers(quint64 modifiers)
{
    // Stored as a signed integer; device-independent modifier flags fit in 63 bits.
    write(Keys::globalHotkeyModifiers, qint64(modifiers));
}

bool SettingsService::onboardingCompleted() const
{
    const QVariant value = stored(Keys::onboardingCompleted);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // The file holds text; anything but a clear yes or a non-zero number reads as false.
    const QString text = value.toString().trimmed().toLower();
    bool isNumber = false;
    const qint64 number = text.toLongLong(&isNumber);
    // " YES " and "-1" therefore give true, while "0", "on" and an unset key give false.
    return isNumber ? number != 0 : text == QLatin1String("true") || text == QLatin1String("yes");
}

void SettingsService::setOnboardingCompleted(bool completed)
{
    write(Keys::onboardingCompleted, completed);
}

QHash<QString, bool> SettingsService::getSyncedTemplatePreferences() const
{
    // Unset or malformed data parses to a document that is no object and so gives an empty map,
    // with which every synced template is shown.
    const QJsonDocument document = QJsonDocument::fromJson(stored(Keys::syncedTemplatePreferences).toByteArray());
    QHash<QString, bool> preferences;
    if (!document.isObject())
        return preferences;
    const QJsonObject object = document.object();
    for (auto entry = object.constBegin(); entry != object.constEnd(); ++entry) {
        // One value of another type makes the whole map unreadable.
        if (!entry->isBool())
            return {};
        preferences.insert(entry.key(), entry->toBool());
    }
    return preferences;
}

void SettingsService::saveSyncedTemplatePreferences(const QHash<QString, bool> &preferences)
{
    QJsonObject object;
    for (auto entry = preferences.constBegin(); entry != preferences.constEnd(); ++entry)
        object.insert(entry.key(), entry.value());
    write(Keys::syncedTemplatePreferences, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Keeps an unset key (no value) apart from a stored empty text (an empty string); callers that
// need a real path must check for both.
std::optional<QString> SettingsService::optionalString(const char *key) const
{
    const QVariant value = stored(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

// No value means that the key is removed, not that an empty text is stored.
void SettingsService::setOptionalString(const char *key, const std::optional<QString> &value)
{
    if (value) {
        write(key, *value);
        return;
    }
    QSettings settings;
    const QVariant previous = settings.value(keyName(key));
    settings.remove(keyName(key));
    // Forces the removal out to the file now, so that the status below tells whether it succeeded.
    settings.sync();
    if (settings.status() == QSettings::AccessError) {
        // QSettings objects in one process share their unsaved changes, so the old value is put
        // back or other readers would see the key as gone.
        if (previous.isValid())
            settings.setValue(keyName(key), previous);
        const QString reason = text(Texts::notWritten).arg(keyName(key), writeFailureReason(settings.fileName()));
        ConsoleLog::line(lcSettingsService(), reason);
        Q_EMIT writeFailed(keyName(key), reason);
        return;
    }
    Q_EMIT settingChanged(keyName(key));
}

// Writes one value through to the file and checks the outcome. On failure the previous value is
// put back before writeFailed is emitted, so a slot that reads the key gets the old value.
void SettingsService::write(const char *key, const QVariant &value)
{
    // Both outlive the writer's scope, because the failure path needs them.
    QVariant previous;
    QString fileName;
    {
        QSettings settings;
        fileName = settings.fileName();
        // The copy has to be taken before setValue() and sync() change the file.
        if (parsedStatus(settings) == QSettings::FormatError)
            keepUnreadableFile(fileName);
        previous = settings.value(keyName(key));
        settings.setValue(keyName(key), value);
        settings.sync();
    }
    // A fresh reader sees the file as the write left it: the status of the writer keeps the
    // format error it read the file with.
    QSettings check;
    if (check.status() == QSettings::NoError) {
        // Emitted even if the new value equals the old one, as the two are not compared.
        Q_EMIT settingChanged(keyName(key));
        return;
    }
    // Back to what the file holds, so that every reader of the key sees what is stored.
    if (previous.isValid())
        check.setValue(keyName(key), previous);
    else
        check.remove(keyName(key));
    // Both placeholders are filled in one call, so a "%1" inside the file path is not replaced in
    // turn.
    const QString reason = text(Texts::notWritten).arg(keyName(key), writeFailureReason(fileName));
    ConsoleLog::line(lcSettingsService(), reason);
    Q_EMIT writeFailed(keyName(key), reason);
}

void SettingsService::keepUnreadableFile(const QString &fileName)
{
    // One copy per service object is enough: later calls would only copy a file that has been
    // rewritten since. A failed copy leaves the member empty, so the next call tries again.
    if (!m_unreadableFileCopy.isEmpty())
        return;
    const QString copy = freeCopyName(fileName);
    if (!QFile::copy(fileName, copy)) {
        ConsoleLog::line(lcSettingsService(),
            QStringLiteral("The settings file %1 could not be read, nor copied to %2").arg(fileName, copy));
        return;
    }
    m_unreadableFileCopy = copy;
    ConsoleLog::line(lcSettingsService(),
        QStringLiteral("The settings file %1 could not be read; kept a copy as %2").arg(fileName, copy));
}

QString SettingsService::writeFailureReason(const QString &fileName) const
{
    const QString shown = QDir::toNativeSeparators(fileName);
    // A folder standing at the file's path gets its own message; every other cause is reported as
    // a file that cannot be written.
    return text(QFileInfo(fileName).isDir() ? Texts::fileIsFolder : Texts::fileNotWritable).arg(shown);
}
