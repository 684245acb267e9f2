#pragma once
// Fetches one https address at a time into memory, with the safety rules every update
// request follows: https only (redirects included), certificates checked, a size cap and a
// time limit. GUI thread only.
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSslConfiguration>
#include <chrono>
#include <functional>

struct FetchResult {
    bool ok = false;
    QByteArray body;
    QString error; // a sentence for the user when !ok
};

class HttpsFetcher : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(const FetchResult &)>;

    // extraCaCertificates are trusted besides the system's (a test server's own CA).
    explicit HttpsFetcher(const QList<QSslCertificate> &extraCaCertificates = {}, QObject *parent = nullptr);
    // Requests still running are dropped without calling back.
    ~HttpsFetcher() override;

    // Calls done exactly once, later, on this object's thread, unless the fetcher is
    // destroyed first.
    void get(const QUrl &url, qint64 maxBytes, std::chrono::milliseconds timeout, Callback done);

    // The same address with ".sig" appended to its path: where a detached signature lives.
    static QUrl signatureUrl(const QUrl &url);

private:
    QNetworkAccessManager m_network;
    QSslConfiguration m_ssl;
};
