#pragma once
// The application's side of the updater: starts it at launch, turns its reports into
// published state and toasts, and makes the update entry of the status menu.
// GUI thread only.
#include "platform/update/Updater.h"

#include <QObject>
#include <optional>

class QAction;
class ToastManager;

class UpdateManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates CONSTANT)
    Q_PROPERTY(bool automaticallyChecksForUpdates READ automaticallyChecksForUpdates WRITE
            setAutomaticallyChecksForUpdates NOTIFY automaticallyChecksForUpdatesChanged)
    Q_PROPERTY(bool automaticallyDownloadsUpdates READ automaticallyDownloadsUpdates WRITE
            setAutomaticallyDownloadsUpdates NOTIFY automaticallyDownloadsUpdatesChanged)
    Q_PROPERTY(bool updateAvailable READ updateAvailable NOTIFY updateStateChanged)
    Q_PROPERTY(std::optional<QString> latestVersion READ latestVersion NOTIFY updateStateChanged)
    Q_PROPERTY(std::optional<QString> releaseNotesURL READ releaseNotesURL NOTIFY updateStateChanged)
public:
    static UpdateManager &shared();
    explicit UpdateManager(ToastManager &toasts, Updater::Options options = {}, QObject *parent = nullptr);

    Updater &updaterController() { return m_updater; }
    // False when updates come with the distribution's packages: no checks, no menu entry.
    bool updatesFromFeed() const { return m_updater.fetchesFeed(); }

    bool canCheckForUpdates() const { return m_canCheckForUpdates; }
    bool automaticallyChecksForUpdates() const { return m_automaticallyChecksForUpdates; }
    // Kept in the settings and handed to the updater.
    void setAutomaticallyChecksForUpdates(bool enabled);
    bool automaticallyDownloadsUpdates() const { return m_automaticallyDownloadsUpdates; }
    void setAutomaticallyDownloadsUpdates(bool enabled);
    bool updateAvailable() const { return m_updateAvailable; }
    std::optional<QString> latestVersion() const { return m_latestVersion; }
    std::optional<QString> releaseNotesURL() const { return m_releaseNotesURL; }
    QString landingPageURL() const { return m_landingPageURL; }

    // A check the user asked for: its outcome is told in a toast when it ends.
    void checkForUpdates();
    void checkForUpdatesInBackground();
    // The release's information page if the feed gave one, else the product page.
    void openLandingPage();

    // A new entry for the status menu, owned by parent, or none without a feed; rebuild the menu
    // on updateStateChanged().
    QAction *createUpdateMenuItem(QObject *parent);
    void checkForUpdatesAction();
    void downloadUpdateAction();

Q_SIGNALS:
    // updateAvailable, latestVersion or releaseNotesURL changed: the status menu is rebuilt.
    void updateStateChanged();
    void automaticallyChecksForUpdatesChanged();
    void automaticallyDownloadsUpdatesChanged();

private:
    enum class PendingUserCheck { none, screen, menu };

    void connectUpdater();
    void setUpdateState(bool available, const std::optional<QString> &version, const std::optional<QString> &notesUrl);
    void clearUpdateState();
    void onValidUpdateFound(const UpdateItem &item);
    void onNoUpdateFound();
    void onCheckFailed(const QString &error);

    ToastManager &m_toasts;
    UpdateSettings m_settings;
    Updater m_updater;
    bool m_canCheckForUpdates = false;
    bool m_automaticallyChecksForUpdates = true;
    bool m_automaticallyDownloadsUpdates = true;
    bool m_updateAvailable = false;
    std::optional<QString> m_latestVersion;
    std::optional<QString> m_releaseNotesURL;
    QString m_landingPageURL;
    PendingUserCheck m_pendingUserCheck = PendingUserCheck::none;
};
