/*
 * Runs each request through one network manager and reports its outcome through a shared settle
 * function. Deadline, refused redirect, size cap and normal finish can all reach settle, and the
 * first one there decides the result. Failures found while the reply is running also abort it, so
 * no more data is fetched.
 */
#include "HttpsFetcher.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace {

constexpr int maximumRedirects = 5;

bool isHttps(const QUrl &url)
{
    return url.isValid() && url.scheme() == QLatin1String("https");
}

// Prefers the server's own status, such as 404 with its reason. Without an HTTP answer the status
// reads as 0, and Qt's text for the network error is used.
QString httpErrorText(QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400) {
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        return QStringLiteral("The update server answered %1 %2").arg(status).arg(reason).trimmed();
    }
    return reply->errorString();
}

} // namespace

HttpsFetcher::HttpsFetcher(const QList<QSslCertificate> &extraCaCertificates, QObject *parent)
    : QObject(parent)
    , m_ssl(QSslConfiguration::defaultConfiguration())
{
    m_ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!extraCaCertificates.isEmpty())
        m_ssl.addCaCertificates(extraCaCertificates);
    // Finished replies delete themselves, so no handler has to call deleteLater().
    m_network.setAutoDeleteReplies(true);
}

HttpsFetcher::~HttpsFetcher()
{
    const auto replies = m_network.findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies) {
        // Disconnecting comes first because abort() emits finished(), which would otherwise call
        // back into a fetcher being destroyed.
        reply->disconnect(this);
        reply->abort();
    }
}

QUrl HttpsFetcher::signatureUrl(const QUrl &url)
{
    QUrl signature = url;
    // Only the path changes, so a query stays behind it: /feed.json?a=1 becomes
    // /feed.json.sig?a=1.
    signature.setPath(url.path() + QStringLiteral(".sig"));
    return signature;
}

void HttpsFetcher::get(const QUrl &url, qint64 maxBytes, std::chrono::milliseconds timeout, Callback done)
{
    if (!isHttps(url)) {
        // Deferred so that the callback does not run inside get(), just as with a real request.
        QTimer::singleShot(0, this, [done, url] {
            done({false, {}, QStringLiteral("The address %1 is not an https address").arg(url.toDisplayString())});
        });
        return;
    }

    QNetworkRequest request(url);
    request.setSslConfiguration(m_ssl);
    // Under this policy a redirect waits until redirectAllowed() is emitted, which lets the
    // handler below check the target first.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(maximumRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply *reply = m_network.get(request);

    // The first outcome wins: a limit hit aborts the reply, whose finished() then comes too.
    auto settled = std::make_shared<bool>(false);
    auto settle = [reply, settled, done](const FetchResult &result) {
        if (*settled)
            return;
        *settled = true;
        // The flag is already set here, because abort() emits finished() at once and that handler
        // calls settle again.
        if (!result.ok && reply->isRunning())
            reply->abort();
        done(result);
    };

    // Owned by the reply, so it goes away with it. It limits the whole transfer and is not
    // restarted when data arrives.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [settle] {
        settle({false, {}, QStringLiteral("The update server did not answer in time")});
    });
    deadline->start(timeout);

    connect(reply, &QNetworkReply::redirected, this, [reply, settle](const QUrl &target) {
        if (isHttps(target))
            Q_EMIT reply->redirectAllowed();
        else
            settle({false, {}, QStringLiteral("The update server redirected to an address that is not https")});
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [settle, maxBytes](qint64 received, qint64 total) {
        // The total is -1 when the server gives no length, so the received count is checked too; a
        // declared oversize stops the transfer early.
        if (received > maxBytes || total > maxBytes)
            settle({false, {}, QStringLiteral("The update server sent more data than allowed")});
    });
    connect(reply, &QNetworkReply::finished, this, [reply, settle, maxBytes] {
        if (reply->error() != QNetworkReply::NoError) {
            settle({false, {}, httpErrorText(reply)});
            return;
        }
        const QByteArray body = reply->readAll();
        // The cap is checked once more on the actual body, so a success does not depend on
        // progress signals having come.
        if (body.size() > maxBytes)
            settle({false, {}, QStringLiteral("The update server sent more data than allowed")});
        else
            settle({true, body, {}});
    });
}
