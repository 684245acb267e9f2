#pragma once
// A small HTTPS server on 127.0.0.1 with a self-signed certificate made at start (through
// the openssl command). Each path answers with a fixed response; unknown paths get 404.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QSslServer>
#include <QTemporaryDir>
#include <QUrl>

class LoopbackHttpsServer : public QObject {
    Q_OBJECT
public:
    struct Response {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        bool neverAnswer = false; // holds the connection open without a byte
    };

    LoopbackHttpsServer();

    // False (with a failed QVERIFY) when the certificate could not be made or the port opened.
    bool start();
    QUrl url(const QString &path) const;
    QSslCertificate certificate() const { return m_certificate; }

    void setResponse(const QString &path, const Response &response) { m_responses.insert(path, response); }
    void setBody(const QString &path, const QByteArray &body) { setResponse(path, {200, body, {}, false}); }
    void clear() { m_responses.clear(); }

Q_SIGNALS:
    // A whole request has arrived, before any answer.
    void requestReceived(const QString &path);

private:
    void serve(QSslSocket *socket);

    QTemporaryDir m_folder;
    QSslServer m_server;
    QSslCertificate m_certificate;
    QHash<QString, Response> m_responses;
};
