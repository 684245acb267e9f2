/*
 * Runs an update check as a chain of fetches, each continued in the callback of the one before:
 * the feed, its signature, then, for a newer release with downloads switched on, the file and the
 * file's signature. The verifier made when a check starts is handed down the whole chain, so a key
 * changed midway does not affect it. One flag admits a single check at a time and another a single
 * download; each end of a chain has to clear its flag, or no later one could start.
 */
#include "Updater.h"

#include "common/AtomicFile.h"
#include "platform/update/UpdateFeedParser.h"
#include "platform/update/VersionNumber.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

Updater::Options::Options()
    : fetchesFeed(MIRVALE_UPDATER)
    , currentVersion(QStringLiteral(MIRVALE_VERSION))
    , downloadFolder(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/updates"))
{
}

Updater::Updater(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_fetcher(m_options.extraCaCertificates)
{
    // The timeout handler arms the timer again itself, because the first wait differs from the
    // later ones: by default one minute, then 24 hours after each timeout.
    m_automaticCheckTimer.setSingleShot(true);
    connect(&m_automaticCheckTimer, &QTimer::timeout, this, [this] {
        checkForUpdates();
        m_automaticCheckTimer.start(m_options.automaticCheckInterval);
    });
}

void Updater::start()
{
    // Until this is set, the setter for automatic checks only records its value, so it can be
    // called before start() without arming the timer.
    m_started = m_options.fetchesFeed;
    scheduleAutomaticChecks();
}

bool Updater::canCheckForUpdates() const
{
    if (!m_options.fetchesFeed)
        return false;
    const QUrl feed = m_settings.feedUrl();
    return feed.isValid() && feed.scheme() == QLatin1String("https")
        && SignatureVerifier::fromBase64PublicKey(m_settings.publicKey()).has_value();
}

void Updater::setAutomaticallyChecksForUpdates(bool enabled)
{
    m_automaticallyChecks = enabled;
    scheduleAutomaticChecks();
}

void Updater::setAutomaticallyDownloadsUpdates(bool enabled)
{
    m_automaticallyDownloads = enabled;
}

void Updater::scheduleAutomaticChecks()
{
    if (m_started && m_automaticallyChecks) {
        // A running timer is left alone: switching on what is already on neither postpones nor
        // hastens the next check.
        if (!m_automaticCheckTimer.isActive())
            m_automaticCheckTimer.start(m_options.firstAutomaticCheckDelay);
    } else {
        m_automaticCheckTimer.stop();
    }
}

void Updater::checkForUpdates()
{
    if (!m_options.fetchesFeed || m_checking)
        return;
    m_checking = true;

    // Both read now, so a changed setting takes effect at the next check.
    const QUrl feedUrl = m_settings.feedUrl();
    const auto verifier = SignatureVerifier::fromBase64PublicKey(m_settings.publicKey());
    if (!verifier) {
        // Put off to the event loop, so this failure is emitted after checkForUpdates() has
        // returned; m_checking stays set until then.
        QTimer::singleShot(0, this, [this] { abortCheck(QStringLiteral("The update public key is not valid")); });
        return;
    }
    m_fetcher.get(feedUrl, maximumFeedBytes, m_options.feedTimeout,
        [this, verifier = *verifier, feedUrl](const FetchResult &feed) { onFeedFetched(verifier, feedUrl, feed); });
}

void Updater::onFeedFetched(const SignatureVerifier &verifier, const QUrl &feedUrl, const FetchResult &feed)
{
    if (!feed.ok) {
        abortCheck(feed.error);
        return;
    }
    m_fetcher.get(HttpsFetcher::signatureUrl(feedUrl), maximumSignatureBytes, m_options.feedTimeout,
        [this, verifier, bytes = feed.body](const FetchResult &signature) {
            // The signature is tested over the feed's bytes as they were received, and before they
            // are parsed, so no field of an unverified feed is acted on.
            if (!signature.ok)
                abortCheck(signature.error);
            else if (!verifier.verify(bytes, signature.body))
                abortCheck(QStringLiteral("The update feed's signature is not valid"));
            else
                onFeedVerified(verifier, bytes);
        });
}

void Updater::onFeedVerified(const SignatureVerifier &verifier, const QByteArray &feed)
{
    const UpdateFeedParser::Result parsed = UpdateFeedParser::parse(feed);
    if (!parsed.item) {
        abortCheck(parsed.error);
        return;
    }
    // Cleared before the signals go out, so a slot that asks for another check gets one instead of
    // being turned away.
    m_checking = false;
    const UpdateItem item = *parsed.item;
    Q_EMIT feedLoaded({item});

    const auto current = VersionNumber::parse(m_options.currentVersion);
    const auto offered = VersionNumber::parse(item.displayVersion);
    // Equal versions are no update: with 1.2.0 running, an offered 1.2 ends here, while 1.10
    // passes because 10 is compared with 2 as a number. A version that cannot be parsed, on either
    // side, is also reported as no update, not as a failed check.
    if (!current || !offered || !(*offered > *current)) {
        Q_EMIT noUpdateFound();
        return;
    }
    Q_EMIT updateFound(item);
    if (m_automaticallyDownloads)
        downloadUpdate(verifier, item);
}

void Updater::abortCheck(const QString &error)
{
    m_checking = false;
    Q_EMIT checkFailed(error);
}

void Updater::downloadUpdate(const SignatureVerifier &verifier, const UpdateItem &item)
{
    // The check is over by the time its download runs, so a later check can find a release while
    // the file is still coming in. That check still emits updateFound(), but starts no second
    // download.
    if (m_downloading)
        return;
    m_downloading = true;
    Q_EMIT downloadStarted(item);
    m_fetcher.get(
        item.downloadUrl, item.length, m_options.downloadTimeout, [this, verifier, item](const FetchResult &download) {
            if (download.ok)
                verifyDownload(verifier, item, download.body);
            else
                failDownload(item, download.error);
        });
}

void Updater::verifyDownload(const SignatureVerifier &verifier, const UpdateItem &item, const QByteArray &bytes)
{
    // Size and checksum come from the verified feed and are tested on the bytes in hand, so a
    // wrong file is given up before its signature is fetched.
    if (bytes.size() != item.length) {
        failDownload(item, QStringLiteral("The download's size does not match the update feed"));
        return;
    }
    if (QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) != item.sha256) {
        failDownload(item, QStringLiteral("The download's checksum does not match the update feed"));
        return;
    }
    m_fetcher.get(HttpsFetcher::signatureUrl(item.downloadUrl), maximumSignatureBytes, m_options.feedTimeout,
        [this, verifier, item, bytes](const FetchResult &signature) {
            if (!signature.ok)
                failDownload(item, signature.error);
            else if (!verifier.verify(bytes, signature.body))
                failDownload(item, QStringLiteral("The download's signature is not valid"));
            else
                saveDownload(item, bytes);
        });
}

void Updater::saveDownload(const UpdateItem &item, const QByteArray &bytes)
{
    const QString path = downloadPath(item);
    if (!QDir().mkpath(m_options.downloadFolder)) {
        failDownload(item, QStringLiteral("Could not create the folder %1").arg(m_options.downloadFolder));
        return;
    }
    // The first write of the downloaded bytes: the tests before it work in memory, so a file that
    // fails one is not saved. An empty text from write() means success.
    const QString failure = AtomicFile::write(path, bytes);
    if (!failure.isEmpty()) {
        failDownload(item, QStringLiteral("Could not save %1: %2").arg(path, failure));
        return;
    }
    m_downloading = false;
    Q_EMIT downloadFinished(item, path);
}

void Updater::failDownload(const UpdateItem &item, const QString &error)
{
    m_downloading = false;
    Q_EMIT downloadFailed(item, error);
}

QString Updater::downloadPath(const UpdateItem &item) const
{
    // The name comes from the feed, so only a plain file name is taken over.
    static const QRegularExpression plainName(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9][A-Za-z0-9._-]{0,127}")));
    QString name = item.downloadUrl.fileName(QUrl::FullyDecoded);
    // The first character must be a letter or digit, which rules out an empty name and "..". A
    // name such as "my app.zip" fails on its space and, for version 1.3.0, becomes
    // "mirvale-1.3.0.download". The version has already been parsed as digits and dots when a
    // download starts, so it adds no path separator.
    if (!plainName.match(name).hasMatch())
        name = QStringLiteral("mirvale-%1.download").arg(item.displayVersion);
    return QDir(m_options.downloadFolder).filePath(name);
}
