#include "TemplateSyncService.h"

#include "common/AtomicFile.h"
#include "common/SharedInstance.h"
#include "services/SettingsService.h"
#include "services/TemplateSyncError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStringDecoder>
#include <algorithm>
#include <optional>
#include <sys/stat.h>

namespace {

const QString templateSuffix = QStringLiteral(".md");

// Appends a name as a path component; a trailing "/" of the folder is not doubled.
QString joinedPath(QString folder, const QString &name)
{
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder == QLatin1String("/") ? folder + name : folder + QLatin1Char('/') + name;
}

// Strict UTF-8: a file with any invalid sequence is not a template.
std::optional<QString> readUtf8File(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// A symbolic link is read through to its target, which may lie anywhere: it is never written.
bool isSymbolicLink(const QString &path)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

// The folder itself, or the nearest of its ancestors that exists: a folder deleted and made again is
// seen coming back by the watch on its parent.
QString presentFolderOrAncestor(const QString &folder)
{
    QString path = QDir(folder).absolutePath();
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).absolutePath();
        if (parent == path)
            return QString();
        path = parent;
    }
    return path;
}

// Code-point order, case-sensitive: "Zebra" before "apple"; surrogate pairs sort above U+FFFF.
bool precedesByCodePoints(const QString &a, const QString &b)
{
    const QList<uint> left = a.toUcs4();
    const QList<uint> right = b.toUcs4();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

} // namespace

TemplateSyncService &TemplateSyncService::shared()
{
    return SharedInstance<TemplateSyncService>::current();
}

TemplateSyncService::TemplateSyncService(SettingsService &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
{
    loadSyncedTemplates();
    startMonitoring();
}

TemplateSyncService::~TemplateSyncService() = default;

QUuid TemplateSyncService::identifierForPath(const QString &filePath)
{
    const QByteArray digest = QCryptographicHash::hash(filePath.toUtf8(), QCryptographicHash::Sha256);
    return QUuid::fromRfc4122(QByteArrayView(digest).first(16));
}

void TemplateSyncService::loadSyncedTemplates()
{
    m_linkedTemplates.clear();
    const QString folder = m_settings.templatesFolderPath().value_or(QString());
    if (folder.isEmpty()) {
        setSyncedTemplates({});
        return;
    }
    const QDir dir(folder);
    if (!dir.exists()) {
        setSyncedTemplates({});
        return;
    }
    const QStringList entries
        = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    QList<ObsidianTemplate> templates;
    for (const QString &entryName : entries) {
        if (!entryName.endsWith(templateSuffix, Qt::CaseSensitive))
            continue;
        const QString path = joinedPath(folder, entryName);
        const std::optional<QString> content = readUtf8File(path);
        if (!content)
            continue;
        const QUuid id = identifierForPath(path);
        if (isSymbolicLink(path))
            m_linkedTemplates.insert(id);
        templates.append(ObsidianTemplate {id, entryName.chopped(templateSuffix.size()), *content,
            m_settings.getSyncedTemplateShowInDropdown(id), TemplateType::synced(path)});
    }
    std::stable_sort(templates.begin(), templates.end(),
        [](const ObsidianTemplate &a, const ObsidianTemplate &b) { return precedesByCodePoints(a.name, b.name); });
    setSyncedTemplates(std::move(templates));
}

void TemplateSyncService::startMonitoring()
{
    const QString folder = m_settings.templatesFolderPath().value_or(QString());
    if (folder.isEmpty())
        return;
    m_folderMonitor.reset();
    loadSyncedTemplates();
    // Watches the folder and its listed files: entries added, removed, renamed or rewritten
    // reload the list; a folder that cannot be watched simply raises no events.
    m_folderMonitor = std::make_unique<QFileSystemWatcher>();
    m_monitoredFolder = folder;
    connect(m_folderMonitor.get(), &QFileSystemWatcher::directoryChanged, this, &TemplateSyncService::onFolderChanged);
    connect(m_folderMonitor.get(), &QFileSystemWatcher::fileChanged, this, &TemplateSyncService::loadSyncedTemplates);
    watchFolderOrAncestor();
    watchListedFiles();
}

void TemplateSyncService::onFolderChanged()
{
    watchFolderOrAncestor();
    loadSyncedTemplates();
}

// A deleted folder loses its watch; its parent's watch then reports the folder made again.
void TemplateSyncService::watchFolderOrAncestor()
{
    const QString wanted = presentFolderOrAncestor(m_monitoredFolder);
    const QStringList watched = m_folderMonitor->directories();
    if (watched == QStringList {wanted})
        return;
    if (!watched.isEmpty())
        m_folderMonitor->removePaths(watched);
    if (!wanted.isEmpty())
        m_folderMonitor->addPath(wanted);
}

void TemplateSyncService::saveTemplate(const ObsidianTemplate &entry)
{
    const QString path = checkedWritablePath(entry);
    // The edit was made from the listed text: a file changed since it was read (a write
    // the folder watch has not reported yet) is not overwritten, and the list takes its text.
    const std::optional<QString> current = readUtf8File(path);
    if (current != listedTemplate(entry.id)->content) {
        loadSyncedTemplates();
        throw TemplateSyncError(current ? TemplateSyncError::changedOutside : TemplateSyncError::fileNotFound);
    }
    const QString failure = AtomicFile::write(path, entry.content.toUtf8());
    if (!failure.isEmpty())
        throw TemplateSyncError(TemplateSyncError::writeError, failure);
    replaceSyncedTemplate(entry);
}

void TemplateSyncService::replaceSyncedTemplate(const ObsidianTemplate &entry)
{
    const auto found = std::find_if(m_syncedTemplates.begin(), m_syncedTemplates.end(),
        [&entry](const ObsidianTemplate &listed) { return listed.id == entry.id; });
    if (found == m_syncedTemplates.end())
        return;
    *found = entry;
    Q_EMIT syncedTemplatesChanged();
}

void TemplateSyncService::setSyncedTemplates(QList<ObsidianTemplate> templates)
{
    m_syncedTemplates = std::move(templates);
    watchListedFiles();
    Q_EMIT syncedTemplatesChanged();
}

// A folder event covers files added, removed or replaced; a file written in place (as many
// editors save) is reported only by a watch on the file itself.
void TemplateSyncService::watchListedFiles()
{
    if (!m_folderMonitor)
        return;
    if (const QStringList watched = m_folderMonitor->files(); !watched.isEmpty())
        m_folderMonitor->removePaths(watched);
    QStringList paths;
    for (const ObsidianTemplate &entry : std::as_const(m_syncedTemplates))
        paths.append(entry.type.filePath());
    if (!paths.isEmpty())
        m_folderMonitor->addPaths(paths);
}

QString TemplateSyncService::readOnlyReason(const QUuid &id) const
{
    return m_linkedTemplates.contains(id) ? TemplateSyncError(TemplateSyncError::linkedFile).description() : QString();
}

const ObsidianTemplate *TemplateSyncService::listedTemplate(const QUuid &id) const
{
    const auto listed = std::find_if(m_syncedTemplates.cbegin(), m_syncedTemplates.cend(),
        [&id](const ObsidianTemplate &candidate) { return candidate.id == id; });
    return listed == m_syncedTemplates.cend() ? nullptr : &*listed;
}

// Only a file this service listed may be written, and only while it is a .md file directly
// inside the current templates folder: a path from anywhere else is never written.
QString TemplateSyncService::checkedWritablePath(const ObsidianTemplate &entry) const
{
    if (!entry.isSynced())
        throw TemplateSyncError(TemplateSyncError::notSyncedTemplate);
    const ObsidianTemplate *listed = listedTemplate(entry.id);
    if (!listed || listed->type != entry.type)
        throw TemplateSyncError(TemplateSyncError::outsideTemplatesFolder);
    const QString folder = m_settings.templatesFolderPath().value_or(QString());
    const QFileInfo file(listed->type.filePath());
    if (folder.isEmpty() || !file.fileName().endsWith(templateSuffix, Qt::CaseSensitive)
        || QDir::cleanPath(file.absolutePath()) != QDir::cleanPath(QDir(folder).absolutePath()))
        throw TemplateSyncError(TemplateSyncError::outsideTemplatesFolder);
    // Checked on the file as it is now: a file that became a link since the list was read is not
    // written through either (the atomic write would replace the link's target).
    if (isSymbolicLink(file.filePath()))
        throw TemplateSyncError(TemplateSyncError::linkedFile);
    return file.filePath();
}
