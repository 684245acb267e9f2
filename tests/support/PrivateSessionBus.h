#pragma once
// A D-Bus session bus of the test's own: a dbus-daemon that lives as long as the object, so
// that nothing the test does reaches the user's desktop.
#include <QProcess>
#include <QString>

class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    // Empty when no dbus-daemon could be started (the test skips).
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};
