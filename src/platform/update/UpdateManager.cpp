/*
 * Connects the updater to what the user sees: toasts, a menu item and the published update state.
 * Starting a check clears the old state, and the updater's signals later fill it in or leave it
 * empty. m_pendingUserCheck remembers whether a user is waiting and from where, so that background
 * results without an update stay quiet. Preferences are kept here, in the settings and in the
 * updater, and the setters keep the three in step.
 */
#include "UpdateManager.h"

#include "common/ConsoleLog.h"
#include "common/LoggingCategories.h"
#include "common/SharedInstance.h"
#include "platform/UrlOpener.h"
#include "services/ToastManager.h"

#include <QAction>
#include <QUrl>

namespace {

// Where the status menu is found: the menu bar on macOS, the panel on Linux desktops.
#if defined(Q_OS_MACOS)
constexpr char statusMenuPlace[] = "the menu bar";
#else
constexpr char statusMenuPlace[] = "the panel";
#endif

QString versionOrNew(const std::optional<QString> &version)
{
    return version.value_or(QStringLiteral("new"));
}

} // namespace

UpdateManager &UpdateManager::shared()
{
    return SharedInstance<UpdateManager>::current();
}

UpdateManager::UpdateManager(ToastManager &toasts, Updater::Options options, QObject *parent)
    : QObject(parent)
    , m_toasts(toasts)
    , m_updater(std::move(options))
    , m_automaticallyChecksForUpdates(m_settings.automaticallyChecksForUpdates())
    , m_automaticallyDownloadsUpdates(m_settings.automaticallyDownloadsUpdates())
    , m_landingPageURL(m_settings.productPageUrl())
{
    // Signals are connected and preferences handed over before start(), so that nothing emitted
    // during it is missed and it begins with the saved choices.
    connectUpdater();
    m_updater.setAutomaticallyChecksForUpdates(m_automaticallyChecksForUpdates);
    m_updater.setAutomaticallyDownloadsUpdates(m_automaticallyDownloadsUpdates);
    m_updater.start();
    m_canCheckForUpdates = m_updater.canCheckForUpdates();
}

void UpdateManager::connectUpdater()
{
    // Only logged; the update state changes on updateFound and noUpdateFound.
    connect(&m_updater, &Updater::feedLoaded, this, [](const QList<UpdateItem> &items) {
        ConsoleLog::line(lcUpdateManager(), QStringLiteral("Feed loaded with %1 item(s)").arg(items.size()));
    });
    connect(&m_updater, &Updater::updateFound, this, &UpdateManager::onValidUpdateFound);
    connect(&m_updater, &Updater::noUpdateFound, this, &UpdateManager::onNoUpdateFound);
    connect(&m_updater, &Updater::checkFailed, this, &UpdateManager::onCheckFailed);
    connect(&m_updater, &Updater::downloadStarted, this, [this](const UpdateItem &item) {
        m_toasts.showSuccess(QStringLiteral("Downloading update v") + item.displayVersion + QStringLiteral("..."));
    });
    // On Linux the verified file is the end of the road: it is never run, so the user is
    // told where it is.
    connect(&m_updater, &Updater::downloadFinished, this, [this](const UpdateItem &item, const QString &path) {
        ConsoleLog::line(lcUpdateManager(), QStringLiteral("Verified update saved to ") + path);
        m_toasts.showSuccess(
            QStringLiteral("Update v") + item.displayVersion + QStringLiteral(" downloaded to ") + path);
    });
    connect(&m_updater, &Updater::downloadFailed, this, [this](const UpdateItem &, const QString &error) {
        m_toasts.showError(QStringLiteral("Failed to download update: ") + error);
    });
}

void UpdateManager::setAutomaticallyChecksForUpdates(bool enabled)
{
    if (enabled == m_automaticallyChecksForUpdates)
        return;
    m_automaticallyChecksForUpdates = enabled;
    m_settings.setAutomaticallyChecksForUpdates(enabled);
    m_updater.setAutomaticallyChecksForUpdates(enabled);
    // Emitted last, so a listener that reads back finds the member, the settings and the updater
    // already agreeing.
    Q_EMIT automaticallyChecksForUpdatesChanged();
}

void UpdateManager::setAutomaticallyDownloadsUpdates(bool enabled)
{
    if (enabled == m_automaticallyDownloadsUpdates)
        return;
    m_automaticallyDownloadsUpdates = enabled;
    m_settings.setAutomaticallyDownloadsUpdates(enabled);
    m_updater.setAutomaticallyDownloadsUpdates(enabled);
    Q_EMIT automaticallyDownloadsUpdatesChanged();
}

// Changes the three values together and emits one signal after all are set, so listeners cannot
// see a new version beside an old address. Setting the same state again emits nothing.
void UpdateManager::setUpdateState(
    bool available, const std::optional<QString> &version, const std::optional<QString> &notesUrl)
{
    if (available == m_updateAvailable && version == m_latestVersion && notesUrl == m_releaseNotesURL)
        return;
    m_updateAvailable = available;
    m_latestVersion = version;
    m_releaseNotesURL = notesUrl;
    Q_EMIT updateStateChanged();
}

void UpdateManager::clearUpdateState()
{
    setUpdateState(false, std::nullopt, std::nullopt);
}

void UpdateManager::checkForUpdates()
{
    // Withdraws an earlier offer at once, so the menu does not offer it while the new check runs.
    clearUpdateState();
    m_pendingUserCheck = PendingUserCheck::screen;
    m_updater.checkForUpdates();
}

// Leaves m_pendingUserCheck alone: with no user waiting, a failure or a lack of updates shows no
// toast, while a user's check still under way keeps its answer.
void UpdateManager::checkForUpdatesInBackground()
{
    clearUpdateState();
    m_updater.checkForUpdates();
}

void UpdateManager::onValidUpdateFound(const UpdateItem &item)
{
    std::optional<QString> notesUrl;
    // Without an information page the address stays empty, and openLandingPage falls back to the
    // product page. The fully encoded form can be parsed again there in strict mode.
    if (item.infoUrl)
        notesUrl = item.infoUrl->toString(QUrl::FullyEncoded);
    setUpdateState(true, item.displayVersion, notesUrl);
    m_toasts.showSuccess(QStringLiteral("Update v") + item.displayVersion + QStringLiteral(" is available! Check ")
        + QLatin1String(statusMenuPlace) + QStringLiteral(" to download."));
    // Reading and resetting in one step answers each request once. A check from the menu gets this
    // second toast, which points back to the menu; one from the screen gets just the first.
    if (std::exchange(m_pendingUserCheck, PendingUserCheck::none) == PendingUserCheck::menu)
        m_toasts.showSuccess(QStringLiteral("Update available! Click 'Download Update' in the menu to get version ")
            + versionOrNew(m_latestVersion));
}

void UpdateManager::onNoUpdateFound()
{
    clearUpdateState();
    // Either kind of waiting user is told; with nobody waiting the result is silent.
    if (std::exchange(m_pendingUserCheck, PendingUserCheck::none) != PendingUserCheck::none)
        m_toasts.showSuccess(QStringLiteral("You're using the latest version"));
}

// Every failure is logged, but only a waiting user sees a toast. The update state is left as it
// was, since a failed check says nothing about whether an update exists.
void UpdateManager::onCheckFailed(const QString &error)
{
    ConsoleLog::line(lcUpdateManager(), QStringLiteral("Update check failed: ") + error);
    if (std::exchange(m_pendingUserCheck, PendingUserCheck::none) != PendingUserCheck::none)
        m_toasts.showError(QStringLiteral("Failed to check for updates: ") + error);
}

void UpdateManager::openLandingPage()
{
    const QUrl url(m_releaseNotesURL.value_or(m_landingPageURL), QUrl::StrictMode);
    // Text without a scheme, such as a bare path, can be a valid relative QUrl, so the scheme is
    // tested as well. If either test fails, nothing opens.
    if (url.isValid() && !url.scheme().isEmpty())
        UrlOpener::open(url);
}

// Builds an action for the state at this moment, for example "Download Update... (v1.4.0)". It
// does not follow later changes, so a menu has to ask for a new one after updateStateChanged. The
// result is null when updates do not come from the feed, and callers must allow for that.
QAction *UpdateManager::createUpdateMenuItem(QObject *parent)
{
    if (!updatesFromFeed())
        return nullptr;
    auto *item = new QAction(parent);
    if (m_updateAvailable) {
        item->setText(QStringLiteral("Download Update... (v") + versionOrNew(m_latestVersion) + QStringLiteral(")"));
        connect(item, &QAction::triggered, this, &UpdateManager::downloadUpdateAction);
    } else {
        item->setText(QStringLiteral("Check for Updates..."));
        item->setEnabled(m_canCheckForUpdates);
        connect(item, &QAction::triggered, this, &UpdateManager::checkForUpdatesAction);
    }
    return item;
}

void UpdateManager::checkForUpdatesAction()
{
    checkForUpdates();
    // Set after the call because checkForUpdates marks the request as coming from the screen and
    // would overwrite an earlier value.
    m_pendingUserCheck = PendingUserCheck::menu;
}

// Opens the release or product page in the browser; it does not ask m_updater to download
// anything.
void UpdateManager::downloadUpdateAction()
{
    openLandingPage();
}
