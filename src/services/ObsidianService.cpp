#include "ObsidianService.h"

#include "common/SharedInstance.h"
#include "index/TagIndexService.h"
#include "index/text/FileNameCodec.h"
#include "services/IndexReadinessWait.h"
#include "services/LeftoverNoteRecovery.h"
#include "services/NoteFileWriter.h"
#include "services/NoteWriteError.h"
#include "services/ObsidianError.h"
#include "services/RecentNotesCollector.h"
#include "services/SettingsService.h"
#include "services/TemplateSyncService.h"
#include "services/ToastManager.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QScopeGuard>
#include <QUrl>
#include <QtConcurrent>
#include <algorithm>

namespace {

bool isFolder(const QString &path)
{
    return QFileInfo(path).isDir();
}

// A top-level folder is named by one plain path component; anything else would reach
// outside the vault or below its top level.
bool isSingleComponent(const QString &name)
{
    return !name.contains(u'/') && name != QLatin1String(".") && name != QLatin1String("..");
}

// Code-point order of the canonically composed names, so that equivalent names compare equal.
bool namedBefore(const QString &a, const QString &b)
{
    const QList<uint> left = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> right = b.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(left.cbegin(), left.cend(), right.cbegin(), right.cend());
}

NoteSearchResult noteResultFor(const IndexSearchResult &hit)
{
    NoteSearchResult result = NoteSearchResult::forNote(hit.path);
    result.snippet = hit.snippet;
    result.relevanceScore = hit.relevanceScore;
    result.isFullTextResult = hit.matchType == MatchType::fullText;
    return result;
}

} // namespace

ObsidianService &ObsidianService::shared()
{
    return SharedInstance<ObsidianService>::current();
}

ObsidianService::ObsidianService(SettingsService &settings, ToastManager &toasts, TemplateSyncService &templateSync,
    TagIndexService &tagIndex, OpenUrl openUrl, Clock clock)
    : m_settings(settings)
    , m_toasts(toasts)
    , m_templateSync(templateSync)
    , m_tagIndex(tagIndex)
    , m_openUrl(std::move(openUrl))
    , m_composer(clock)
{
    // Notes a killed write left hidden become visible first, so that the build indexes them.
    const QString vaultPath = m_settings.obsidianFolderPath().value_or(QString());
    m_leftoverRecovery = QtConcurrent::run([this, vaultPath, now = clock()] {
        if (!vaultPath.isEmpty())
            LeftoverNoteRecovery::recover(vaultPath, now);
        QMetaObject::invokeMethod(
            &m_guiContext, [this] { initializeIndexIfNeeded(); }, Qt::QueuedConnection);
    });
}

ObsidianService::~ObsidianService()
{
    // The recovery posts its last step to the GUI context, which is still there until it has, and
    // drops the step when it goes.
    m_leftoverRecovery.waitForFinished();
}

QFuture<QList<NoteSearchResult>> ObsidianService::searchNotes(const QString &query)
{
    // Only the folder check runs on a worker. The steps after it run on the index's (GUI) thread and
    // chain on the index's futures, so that a search holds no thread while it waits.
    m_runningSearches.ref();
    return QtConcurrent::run([this] { return checkedVaultPath(FolderCheckToasts::listing); })
        .then(&m_guiContext,
            [this, query](const QString &vaultPath) {
                return ensureIndexReady(vaultPath)
                    .then(&m_guiContext, [this] { return m_tagIndex.refreshIndex(); })
                    .unwrap()
                    .then(&m_guiContext, [this, query, vaultPath] { return searchIndex(query, vaultPath); })
                    .unwrap();
            })
        .unwrap()
        .then([this](QFuture<IndexSearchOutcome> outcome) {
            // Taking the future sees a failure too (result() throws it on); a cancelled search stays
            // counted, so that a quit never frees what its steps still use.
            const auto answered = qScopeGuard([this] { m_runningSearches.deref(); });
            QList<NoteSearchResult> results;
            for (const IndexSearchResult &hit : outcome.result().results)
                results.append(noteResultFor(hit));
            return results;
        });
}

void ObsidianService::openNoteInObsidian(const NoteSearchResult &note)
{
    // Everything but the unreserved characters and "/" is encoded, so that "&", "+", "%" and
    // "?" in a name stay part of the path instead of ending or changing the query. The path's own
    // bytes are encoded: a name that is not UTF-8 has no text that would name its file.
    const QByteArray encodedPath = FileNameCodec::encode(note.filePath).toPercentEncoding("/");
    const QUrl url = QUrl::fromEncoded(QByteArrayLiteral("obsidian://open?path=") + encodedPath, QUrl::StrictMode);
    if (!url.isValid())
        return;
    m_openUrl(url);
}

QFuture<QList<NoteSearchResult>> ObsidianService::getRecentNotes()
{
    return QtConcurrent::run([this] { return recentNotesOfVault(); });
}

QStringList ObsidianService::listVaultFolders() const
{
    const std::optional<QString> vaultPath = m_settings.obsidianFolderPath();
    if (!vaultPath || vaultPath->isEmpty())
        return {};
    QStringList names = QDir(*vaultPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::sort(names.begin(), names.end(), namedBefore);
    return names;
}

QFuture<QList<NoteSearchResult>> ObsidianService::getRecentNotes(const std::optional<QString> &topFolder)
{
    if (!topFolder || *topFolder == allFoldersName())
        return getRecentNotes();
    return QtConcurrent::run([this, folderName = *topFolder] {
        const QString folderPath = checkedVaultPath(FolderCheckToasts::listing) + QLatin1Char('/') + folderName;
        if (!isSingleComponent(folderName) || !isFolder(folderPath)) {
            showToast([folderName](ToastManager &toasts) {
                toasts.showWarning(QStringLiteral("Folder not found: ") + folderName);
            });
            return recentNotesOfVault();
        }
        return RecentNotesCollector::collect(folderPath, m_settings.recentFilesCount());
    });
}

QFuture<void> ObsidianService::createNote(
    const QString &commandLine, const std::optional<ObsidianTemplate> &noteTemplate)
{
    // The synced templates belong to the GUI thread; the worker gets a copy taken here.
    return QtConcurrent::run([this, commandLine, noteTemplate, syncedTemplates = m_templateSync.syncedTemplates()] {
        writeNote(commandLine, noteTemplate, syncedTemplates);
    });
}

QString ObsidianService::checkedVaultPath(FolderCheckToasts toasts) const
{
    const std::optional<QString> vaultPath = m_settings.obsidianFolderPath();
    if (!vaultPath || vaultPath->isEmpty()) {
        showToast([](ToastManager &manager) { manager.showSettingsRequired(); });
        throw ObsidianError(ObsidianError::noFolderPath);
    }
    try {
        validateFolder(*vaultPath);
    } catch (const ObsidianError &error) {
        if (toasts == FolderCheckToasts::noteCreation && error.errorCase() == ObsidianError::folderNotFound)
            showToast([path = error.path()](ToastManager &manager) { manager.showFolderNotFound(path); });
        else
            showToast([text = error.description()](ToastManager &manager) { manager.showError(text); });
        throw;
    }
    return *vaultPath;
}

void ObsidianService::validateFolder(const QString &path)
{
    const QFileInfo item(path);
    if (!item.exists())
        throw ObsidianError(ObsidianError::folderNotFound, path);
    if (!item.isDir())
        throw ObsidianError(ObsidianError::invalidPath, path);
}

void ObsidianService::initializeIndexIfNeeded()
{
    const std::optional<QString> vaultPath = m_settings.obsidianFolderPath();
    if (!vaultPath || vaultPath->isEmpty())
        return;
    if (m_tagIndex.indexStatus() == IndexStatus::notStarted())
        m_tagIndex.buildIndex(*vaultPath);
}

QFuture<void> ObsidianService::ensureIndexReady(const QString &vaultPath)
{
    const IndexStatus::Kind status = m_tagIndex.indexStatus().kind();
    // An index of another folder would answer from a vault the user has left.
    const bool otherVault = QDir::cleanPath(m_tagIndex.indexedVaultPath()) != QDir::cleanPath(vaultPath);
    QFuture<void> build = status == IndexStatus::Kind::notStarted || status == IndexStatus::Kind::error || otherVault
        ? m_tagIndex.buildIndex(vaultPath)
        : QtFuture::makeReadyFuture();
    return build.then(&m_guiContext, [this] { return IndexReadinessWait::start(m_tagIndex, &m_guiContext); }).unwrap();
}

QFuture<IndexSearchOutcome> ObsidianService::searchIndex(const QString &query, const QString &vaultPath)
{
    // "#tag words" is a tag search although it holds a space.
    if (!query.startsWith(u'#') && query.contains(u' '))
        return m_tagIndex.searchContent(query, vaultPath);
    return m_tagIndex.searchNotes(query, vaultPath);
}

QList<NoteSearchResult> ObsidianService::recentNotesOfVault() const
{
    const QString vaultPath = checkedVaultPath(FolderCheckToasts::listing);
    return RecentNotesCollector::collect(vaultPath, m_settings.recentFilesCount());
}

void ObsidianService::writeNote(const QString &commandLine, const std::optional<ObsidianTemplate> &noteTemplate,
    const QList<ObsidianTemplate> &syncedTemplates) const
{
    const QString vaultPath = checkedVaultPath(FolderCheckToasts::noteCreation);

    QStringList templateNames;
    for (const ObsidianTemplate &entry : m_settings.getAllTemplates(syncedTemplates))
        templateNames.append(entry.name);
    const QString content = NoteComposer::extractContent(
        commandLine, templateNames, noteTemplate ? std::optional(noteTemplate->name) : std::nullopt);
    const QString title = m_composer.generateTitle(content);
    const QString templateText
        = noteTemplate ? noteTemplate->content : m_settings.getLastUsedTemplate(syncedTemplates).content;
    const QString noteText = m_composer.createNoteContent(title, content, templateText);

    try {
        NoteFileWriter::write(vaultPath, m_composer.generateFilename(title), noteText.toUtf8());
    } catch (const NoteWriteError &error) {
        showToast([text = error.description()](ToastManager &manager) { manager.showObsidianError(text); });
        throw;
    }
    showToast([](ToastManager &manager) { manager.showObsidianSuccess(); });
}

void ObsidianService::showToast(std::function<void(ToastManager &)> show) const
{
    QMetaObject::invokeMethod(
        &m_toasts, [&toasts = m_toasts, show = std::move(show)] { show(toasts); }, Qt::QueuedConnection);
}
