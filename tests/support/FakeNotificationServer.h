#pragma once
// The desktop's notification service as a test sees it: owns org.freedesktop.Notifications on
// the connection given and keeps every Notify call it receives.
#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notification {
        QString appName;
        uint replacesId;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout;
    };

    // False when the name or the object could not be registered.
    bool registerOn(QDBusConnection connection);
    QList<Notification> notifications() const { return m_notifications; }

public Q_SLOTS:
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
        const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout);
    QStringList GetCapabilities();
    void CloseNotification(uint id);
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion);

Q_SIGNALS:
    void received(const FakeNotificationServer::Notification &notification);

private:
    QList<Notification> m_notifications;
};
