#pragma once
// The application's own software updater: checks the signed update feed now and then or on
// request, reports a strictly newer release, and downloads and verifies it into the cache
// folder. A download is never run or installed. GUI thread only; reports are signals.
#include "platform/update/HttpsFetcher.h"
#include "platform/update/SignatureVerifier.h"
#include "platform/update/UpdateItem.h"
#include "platform/update/UpdateSettings.h"

#include <QObject>
#include <QSslCertificate>
#include <QTimer>
#include <chrono>

class Updater : public QObject {
    Q_OBJECT
public:
    struct Options {
        Options();
        // False in a build whose updates come with the distribution's packages: then no
        // feed is ever fetched.
        bool fetchesFeed;
        QString currentVersion;
        QString downloadFolder; // the cache folder's "updates" folder unless set
        std::chrono::milliseconds feedTimeout {std::chrono::seconds(30)};
        std::chrono::milliseconds downloadTimeout {std::chrono::minutes(10)};
        std::chrono::milliseconds firstAutomaticCheckDelay {std::chrono::minutes(1)};
        std::chrono::milliseconds automaticCheckInterval {std::chrono::hours(24)};
        QList<QSslCertificate> extraCaCertificates;
    };

    static constexpr qint64 maximumFeedBytes = 64 * 1024;
    static constexpr qint64 maximumSignatureBytes = 1024;

    explicit Updater(Options options = {}, QObject *parent = nullptr);

    // Starts the automatic checks when they are switched on.
    void start();

    bool fetchesFeed() const { return m_options.fetchesFeed; }
    // Whether checks can run at all: a feed to fetch, an https address and a valid public key.
    bool canCheckForUpdates() const;

    bool automaticallyChecksForUpdates() const { return m_automaticallyChecks; }
    void setAutomaticallyChecksForUpdates(bool enabled);
    bool automaticallyDownloadsUpdates() const { return m_automaticallyDownloads; }
    void setAutomaticallyDownloadsUpdates(bool enabled);

    // Starts a check; while one runs, a further request joins it. Does nothing without a feed.
    void checkForUpdates();

Q_SIGNALS:
    void feedLoaded(const QList<UpdateItem> &items);
    void updateFound(const UpdateItem &item);
    void noUpdateFound();
    void checkFailed(const QString &error);
    void downloadStarted(const UpdateItem &item);
    void downloadFinished(const UpdateItem &item, const QString &filePath);
    void downloadFailed(const UpdateItem &item, const QString &error);

private:
    void onFeedFetched(const SignatureVerifier &verifier, const QUrl &feedUrl, const FetchResult &feed);
    void onFeedVerified(const SignatureVerifier &verifier, const QByteArray &feed);
    void abortCheck(const QString &error);
    void downloadUpdate(const SignatureVerifier &verifier, const UpdateItem &item);
    void verifyDownload(const SignatureVerifier &verifier, const UpdateItem &item, const QByteArray &bytes);
    void saveDownload(const UpdateItem &item, const QByteArray &bytes);
    void failDownload(const UpdateItem &item, const QString &error);
    void scheduleAutomaticChecks();
    QString downloadPath(const UpdateItem &item) const;

    Options m_options;
    UpdateSettings m_settings;
    HttpsFetcher m_fetcher;
    QTimer m_automaticCheckTimer;
    bool m_started = false;
    bool m_automaticallyChecks = true;
    bool m_automaticallyDownloads = true;
    bool m_checking = false;
    bool m_downloading = false;
};
