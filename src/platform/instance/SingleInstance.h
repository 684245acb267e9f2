#pragma once
// One running instance per user: the first start holds a lock and listens on a local socket
// that only its user may open; a later start hands it its requests (toggle the window, open
// Settings) and ends.
#include <QList>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalSocket;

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

    // In the user's runtime folder, named after the application and the user id.
    static QString defaultServerName();

    explicit SingleInstance(QString serverName, QObject *parent = nullptr);

    // The requests go to the running instance when there is one.
    Role start(const QList<Request> &requests = {Request::toggle});

Q_SIGNALS:
    void toggleRequested();
    void settingsRequested();

private:
    bool handOver(const QList<Request> &requests) const;
    void acceptConnection();
    void readRequests(QLocalSocket *socket);

    QString m_serverName;
    QLockFile m_lock;
    QLocalServer m_server;
    int m_openConnections = 0;
};
