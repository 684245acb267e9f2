#pragma once
// One running instance per user: the first start holds a lock and listens on a local socket
// that only its user may open; a later start asks it to toggle its window and ends.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        primary, // this process is the instance and listens for requests
        secondary, // another instance runs and has been asked to toggle its window
        unreachable, // another instance holds the lock but does not answer
    };

    static constexpr char toggleMessage[] = "toggle\n";

    // In the user's runtime folder, named after the application and the user id.
    static QString defaultServerName();

    explicit SingleInstance(QString serverName, QObject *parent = nullptr);

    Role start();

Q_SIGNALS:
    void toggleRequested();

private:
    bool askRunningInstanceToToggle() const;
    void acceptConnection();

    QString m_serverName;
    QLockFile m_lock;
    QLocalServer m_server;
};
