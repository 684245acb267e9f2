#include "SingleInstance.h"

#include "common/AppIdentity.h"
#include "common/ConsoleLog.h"
#include "common/LoggingCategories.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace {

// The running instance may still be starting up when the next start asks it.
constexpr std::chrono::milliseconds connectTimeout {3000};
// A request counts as served only once the instance says so.
constexpr std::chrono::milliseconds answerTimeout {5000};
constexpr std::chrono::milliseconds retryDelay {50};
// A client that connects and says nothing must not hold a descriptor for long, and many such
// clients must not exhaust the process's files.
constexpr std::chrono::milliseconds requestTimeout {2000};
constexpr int maximumConnections = 16;

} // namespace

QString SingleInstance::defaultServerName()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString name
        = QString::fromLatin1(AppIdentity::reverseDnsName) + QLatin1Char('-') + QString::number(getuid());
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

SingleInstance::SingleInstance(QString serverName, QObject *parent)
    : QObject(parent)
    , m_serverName(std::move(serverName))
    , m_lock(m_serverName + QStringLiteral(".lock"))
{
    m_server.setParent(this);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
}

SingleInstance::Role SingleInstance::start(const QList<Request> &requests)
{
    const Role role = claim(requests);
    if (role == Role::primary)
        listen();
    return role;
}

SingleInstance::Role SingleInstance::claim(const QList<Request> &requests)
{
    // A lock left by a process that died is taken over.
    if (m_lock.tryLock(0))
        return Role::primary;
    return handOver(requests) ? Role::secondary : Role::unreachable;
}

void SingleInstance::listen()
{
    QLocalServer::removeServer(m_serverName);
    if (!m_server.listen(m_serverName)) {
        ConsoleLog::line(lcSingleInstance(),
            QStringLiteral("Cannot listen on %1: %2; \"mirvale --toggle\" will not reach this instance")
                .arg(m_serverName, m_server.errorString()));
    }
}

bool SingleInstance::handOver(const QList<Request> &requests) const
{
    QByteArray messages;
    for (const Request request : requests)
        messages += request == Request::settings ? settingsMessage : toggleMessage;
    const QByteArray expectedAnswers = QByteArray(doneMessage).repeated(requests.size());
    const QDeadlineTimer connectDeadline(connectTimeout);
    while (!connectDeadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_serverName);
        if (!socket.waitForConnected(int(connectDeadline.remainingTime()))) {
            std::this_thread::sleep_for(retryDelay);
            continue;
        }
        socket.write(messages);
        // A write that succeeds proves nothing: the instance may drop the connection unread.
        const QDeadlineTimer answerDeadline(answerTimeout);
        QByteArray answers;
        while (answers.size() < expectedAnswers.size() && socket.waitForReadyRead(int(answerDeadline.remainingTime())))
            answers += socket.readAll();
        answers += socket.readAll();
        socket.disconnectFromServer();
        return answers == expectedAnswers;
    }
    return false;
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        // Requests are served as they arrive, so every connection still open is idle: the
        // oldest makes room, and a new request is never turned away.
        m_connections.removeAll(nullptr);
        if (m_connections.size() >= maximumConnections)
            closeConnection(m_connections.takeFirst());
        m_connections.append(socket);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequests(socket); });
        QTimer::singleShot(requestTimeout, socket, [socket] { closeConnection(socket); });
    }
}

void SingleInstance::closeConnection(QLocalSocket *socket)
{
    if (!socket)
        return;
    socket->abort();
    socket->deleteLater();
}

void SingleInstance::readRequests(QLocalSocket *socket)
{
    // Only the known requests are honoured; anything else closes the connection.
    const QByteArray known[] = {QByteArray(toggleMessage), QByteArray(settingsMessage)};
    while (socket->bytesAvailable() > 0) {
        const QByteArray pending = socket->peek(qint64(sizeof(settingsMessage)));
        const QByteArray *match = nullptr;
        bool prefixOfKnown = false;
        for (const QByteArray &message : known) {
            if (pending.startsWith(message))
                match = &message;
            else if (message.startsWith(pending))
                prefixOfKnown = true;
        }
        if (!match) {
            if (!prefixOfKnown)
                socket->disconnectFromServer();
            return;
        }
        socket->read(match->size());
        if (*match == known[0])
            Q_EMIT toggleRequested();
        else
            Q_EMIT settingsRequested();
        socket->write(doneMessage);
    }
}
