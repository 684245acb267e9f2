/*
 * Exports its slots on a D-Bus connection, so that a client's Notify call is stored, announced
 * through a signal and answered with an id.
 */
#include "FakeNotificationServer.h"

bool FakeNotificationServer::registerOn(QDBusConnection connection)
{
    // The object goes first, so a client that sees the name can already reach it; if the object
    // fails, the name is not requested.
    return connection.registerObject(
               QStringLiteral("/org/freedesktop/Notifications"), this, QDBusConnection::ExportAllSlots)
        && connection.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

uint FakeNotificationServer::Notify(const QString &appName, uint replacesId, const QString &appIcon,
    const QString &summary, const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout)
{
    const Notification notification {appName, replacesId, appIcon, summary, body, actions, hints, timeout};
    // Stored before the signal, so a directly connected slot already finds it in notifications().
    m_notifications.append(notification);
    Q_EMIT received(notification);
    // The id is the count so far: 1 for the first call, 2 for the second, never 0.
    return uint(m_notifications.size());
}

QStringList FakeNotificationServer::GetCapabilities()
{
    return {QStringLiteral("body")};
}

void FakeNotificationServer::CloseNotification(uint) { }

QString FakeNotificationServer::GetServerInformation(QString &vendor, QString &version, QString &specVersion)
{
    vendor = QStringLiteral("Mirvale tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("fake-notifications");
}
