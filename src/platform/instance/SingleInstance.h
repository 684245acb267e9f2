#pragma once
// One running instance per user: the first start holds a lock and listens on a local socket
// that only its user may open; a later start hands it its requests (toggle the window, open
// Settings), waits until the instance has served them, and ends. Handing over needs no
// QCoreApplication, so that it runs before any display is opened.
#include <QList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        primary, // this process is the instance and listens for requests
        secondary, // another instance runs and has been handed the requests
        unreachable, // another instance holds the lock but does not answer
    };

    enum class Request { toggle, settings };

    static constexpr char toggleMessage[] = "toggle\n";
    static constexpr char settingsMessage[] = "settings\n";
    // The instance's answer to each request it served.
    static constexpr char doneMessage[] = "done\n";

    // In the user's runtime folder, named after the application and the user id.
    static QString defaultServerName();

    explicit SingleInstance(QString serverName, QObject *parent = nullptr);

    // claim() and, as the primary instance, listen().
    Role start(const QList<Request> &requests = {Request::toggle});
    // Takes the lock, or hands the requests to the running instance when there is one:
    // secondary only once it has answered that it served them all.
    Role claim(const QList<Request> &requests = {Request::toggle});
    // Opens the socket for later starts; needs the QCoreApplication.
    void listen();

Q_SIGNALS:
    void toggleRequested();
    void settingsRequested();

private:
    bool handOver(const QList<Request> &requests) const;
    void acceptConnection();
    void readRequests(QLocalSocket *socket);
    static void closeConnection(QLocalSocket *socket);

    QString m_serverName;
    QLockFile m_lock;
    QLocalServer m_server;
    // The open connections, oldest first.
    QList<QPointer<QLocalSocket>> m_connections;
};
