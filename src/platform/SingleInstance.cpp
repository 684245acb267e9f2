/*
 * Lets the first process take a lock and listen on a local socket, while a later one connects to
 * that socket, writes the toggle message and reports how that went. The lock file and the socket
 * both derive from one server name, so two processes meet only when given the same name. The
 * object has to live as long as the role is held, because destroying it releases the lock and
 * closes the server. Incoming requests are read through signals and so need a running event loop.
 */
#include "SingleInstance.h"

#include "models/AppIdentity.h"
#include "models/ConsoleLog.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <unistd.h>

namespace {

constexpr char component[] = "SingleInstance";
// The running instance may still be starting up when the next start asks it.
constexpr int answerTimeoutMs = 3000;
constexpr int retryDelayMs = 50;

} // namespace

QString SingleInstance::defaultServerName()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // For user id 1000 the name ends in "-1000", which keeps users apart even when no runtime
    // folder is found and the bare name is used.
    const QString name
        = QString::fromLatin1(AppIdentity::reverseDnsName) + QLatin1Char('-') + QString::number(getuid());
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

SingleInstance::SingleInstance(QString serverName, QObject *parent)
    : QObject(parent)
    , m_serverName(std::move(serverName))
    , m_lock(m_serverName + QStringLiteral(".lock"))
{
    // Has to be set before listen(), which applies the access restriction when it creates the
    // socket.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
}

SingleInstance::Role SingleInstance::start()
{
    // A lock left by a process that died is taken over.
    if (m_lock.tryLock(0)) {
        // A socket file left by a crashed instance would make listen() fail. It is removed only
        // under the lock, since otherwise a running instance would lose its socket.
        QLocalServer::removeServer(m_serverName);
        if (!m_server.listen(m_serverName)) {
            ConsoleLog::line(component,
                QStringLiteral("Cannot listen on %1: %2; \"mirvale --toggle\" will not reach this instance")
                    .arg(m_serverName, m_server.errorString()));
        }
        return Role::primary;
    }
    return askRunningInstanceToToggle() ? Role::secondary : Role::unreachable;
}

bool SingleInstance::askRunningInstanceToToggle() const
{
    // One deadline spans all attempts, so connecting, retrying and writing share the same three
    // seconds.
    const QDeadlineTimer deadline(answerTimeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_serverName);
        if (socket.waitForConnected(int(deadline.remainingTime()))) {
            socket.write(toggleMessage);
            const bool written = socket.waitForBytesWritten(int(deadline.remainingTime()));
            socket.disconnectFromServer();
            return written;
        }
        // A connection to a missing socket fails at once, so without the pause the loop would spin
        // until the deadline.
        QThread::msleep(retryDelayMs);
    }
    return false;
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Only the one known request is honoured; anything else closes the connection.
            const QByteArray expected(toggleMessage);
            // Peeking leaves a partial message in the buffer: "tog" is a prefix and waits for the
            // next readyRead, while "tox" ends the connection.
            const QByteArray pending = socket->peek(expected.size());
            if (!expected.startsWith(pending)) {
                socket->disconnectFromServer();
                return;
            }
            if (pending.size() < expected.size())
                return;
            socket->read(expected.size());
            socket->disconnectFromServer();
            Q_EMIT toggleRequested();
        });
    }
}
