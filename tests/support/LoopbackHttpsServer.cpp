/*
 * Serves fixed replies over TLS. start() has openssl write a key and a certificate, loads both and
 * listens on a port the system picks, so url() is useful only after it. Each accepted socket goes
 * to serve(), which waits for a whole request head, announces the path and then looks it up.
 * Because the lookup follows the signal, a directly connected slot can still change the response
 * to that very request.
 */
#include "LoopbackHttpsServer.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTest>

namespace {

// Codes not listed keep their number and get a filler phrase: 503 goes out as "503 Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

LoopbackHttpsServer::LoopbackHttpsServer()
{
    connect(&m_server, &QSslServer::pendingConnectionAvailable, this, [this] {
        // One signal may stand for several waiting sockets, so the queue is emptied each time.
        while (m_server.hasPendingConnections()) {
            auto *socket = qobject_cast<QSslSocket *>(m_server.nextPendingConnection());
            if (socket)
                serve(socket);
        }
    });
}

bool LoopbackHttpsServer::start()
{
    const QString keyPath = m_folder.filePath(QStringLiteral("key.pem"));
    const QString certPath = m_folder.filePath(QStringLiteral("cert.pem"));
    // Blocks until openssl ends; a command that cannot start gives -2 and a crash -1, so both
    // count as failure below. The -nodes option leaves the key unencrypted, so it loads without a
    // passphrase. Clients match the host against the alternative names, which cover the address
    // and localhost.
    const int exitCode = QProcess::execute(QStringLiteral("openssl"),
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
            QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
            QStringLiteral("-keyout"), keyPath, QStringLiteral("-out"), certPath, QStringLiteral("-days"),
            QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
            QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
    if (exitCode != 0) {
        qWarning("openssl could not make the test certificate");
        return false;
    }
    QFile keyFile(keyPath);
    QFile certFile(certPath);
    if (!keyFile.open(QIODevice::ReadOnly) || !certFile.open(QIODevice::ReadOnly))
        return false;
    m_certificate = QSslCertificate(certFile.readAll(), QSsl::Pem);
    // The algorithm must match the -newkey argument above, or the key comes out null and start()
    // returns false.
    const QSslKey key(keyFile.readAll(), QSsl::Ec, QSsl::Pem);

    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(m_certificate);
    configuration.setPrivateKey(key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.setSslConfiguration(configuration);
    // Listens only once both the certificate and the key have loaded.
    return !m_certificate.isNull() && !key.isNull() && m_server.listen(QHostAddress::LocalHost);
}

QUrl LoopbackHttpsServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void LoopbackHttpsServer::serve(QSslSocket *socket)
{
    // The socket belongs to the server otherwise and would stay until the server goes.
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QSslSocket::readyRead, this, [this, socket] {
        // Peeking leaves an incomplete head in the buffer, so the next readyRead sees it again
        // from its start.
        const QByteArray request = socket->peek(socket->bytesAvailable());
        if (!request.contains("\r\n\r\n"))
            return;
        // Takes the request out of the buffer, so that a later readyRead does not answer it twice.
        socket->readAll();
        // "GET /a?b=1 HTTP/1.1" splits into three parts; the second is the key, so a query string
        // counts as part of the path.
        const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
        const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : QString();
        Q_EMIT requestReceived(path);
        const Response response = m_responses.value(path, Response {404, "Not Found", {}, false});
        if (response.neverAnswer)
            return;
        QByteArray reply
            = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
        reply += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n";
        for (const auto &[name, value] : response.headers)
            reply += name + ": " + value + "\r\n";
        reply += "\r\n" + response.body;
        socket->write(reply);
        // Closes only after the reply still waiting in the buffer has been written.
        socket->disconnectFromHost();
    });
}
