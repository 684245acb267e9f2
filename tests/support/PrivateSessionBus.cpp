/*
 * Starts a dbus-daemon as a child process and blocks until it has printed its address, leaving the
 * address empty on failure.
 */
#include "PrivateSessionBus.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

PrivateSessionBus::PrivateSessionBus()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return;
    // With --nofork the daemon stays this child process, so the destructor's terminate() reaches
    // it.
    m_daemon.start(
        daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    // The address is its first line; a loaded machine may take a while to start it.
    const QDeadlineTimer deadline(30000);
    // A read may bring only part of a line, so this repeats until a whole line, the daemon's end
    // or the deadline.
    while (!m_daemon.canReadLine() && m_daemon.state() != QProcess::NotRunning && !deadline.hasExpired())
        m_daemon.waitForReadyRead(int(deadline.remainingTime()));
    if (m_daemon.canReadLine())
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateSessionBus::~PrivateSessionBus()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    m_daemon.waitForFinished(10000);
}
