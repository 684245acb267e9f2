#pragma once
// Desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications) on the session bus: the toast's text as the summary, which
// servers show as plain text, its duration as the timeout, an error as critical. Without a
// service the call fails quietly and says so once in the log.
#include "platform/notification/DesktopNotifier.h"

#include <QDBusConnection>
#include <QObject>

class FreedesktopNotifier : public QObject, public DesktopNotifier {
    Q_OBJECT
public:
    static constexpr char service[] = "org.freedesktop.Notifications";
    static constexpr char objectPath[] = "/org/freedesktop/Notifications";
    static constexpr char interface[] = "org.freedesktop.Notifications";
    static constexpr char applicationName[] = "Mirvale";

    explicit FreedesktopNotifier(QDBusConnection connection, QObject *parent = nullptr);

    void notify(const Toast &toast) override;

private:
    void reportUnavailable(const QString &why);

    QDBusConnection m_connection;
    bool m_reportedUnavailable = false;
};
