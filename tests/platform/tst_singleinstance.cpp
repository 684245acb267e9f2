/*
 * Checks which role a start gets: the first one on a server name is primary, a later one hands
 * over its requests and is secondary, and one that gets no answer finds the instance unreachable.
 * The first instance lives on the test's thread and answers from its event loop, while later
 * starts block on a pool thread; roleOf keeps the loop turning until they are done. The tests
 * share one name in a temporary folder, so each instance has to be gone before the next test
 * starts, which its scope takes care of.
 */
#include "TestSupport.h"
#include "platform/instance/SingleInstance.h"

#include <QFile>
#include <QFuture>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>
#include <algorithm>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

// One instance per user: a later start hands the first one its requests.
class TestSingleInstance : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    // A full path, at which the socket appears as a file; the lock file is the same path with
    // ".lock" added.
    QString serverName() const { return m_folder.filePath(QStringLiteral("instance")); }

    // A later start waits for the instance's answer, which this thread's event loop gives.
    QFuture<SingleInstance::Role> startAnother(
        const QList<SingleInstance::Request> &requests = {SingleInstance::Request::toggle}) const
    {
        // The name and the requests are captured by value, because the task may run after this
        // function has returned.
        return QtConcurrent::run([name = serverName(), requests] {
            SingleInstance later(name);
            return later.claim(requests);
        });
    }

    static SingleInstance::Role roleOf(QFuture<SingleInstance::Role> future)
    {
        // Longer than the start waits for its answer.
        const QDeadlineTimer deadline(20000);
        // Asking for the result of an unfinished future would block this thread, and the other
        // start would then wait for an answer that could not come. qWait runs the event loop
        // between the looks.
        while (!future.isFinished() && !deadline.hasExpired())
            QTest::qWait(10);
        // On a timeout the answer is primary, a role no caller here expects from a later start, so
        // the test fails instead of hanging.
        return future.isFinished() ? future.result() : SingleInstance::Role::primary;
    }

private Q_SLOTS:
    void initTestCase() { TestSupport::prepareApplication(); }

    void defaultNameCarriesTheUserId()
    {
        QVERIFY(SingleInstance::defaultServerName().endsWith(
            QStringLiteral("org.mirvale.Mirvale-") + QString::number(getuid())));
    }

    void laterStartAsksTheFirstToToggle()
    {
        SingleInstance first(serverName());
        QCOMPARE(first.start(), SingleInstance::Role::primary);
        // Attached before the other start begins, so that its request cannot slip by uncounted.
        QSignalSpy toggles(&first, &SingleInstance::toggleRequested);

        QCOMPARE(roleOf(startAnother()), SingleInstance::Role::secondary);
        QCOMPARE(toggles.size(), 1);
    }

    void laterStartHandsOverItsRequests_data()
    {
        using Request = SingleInstance::Request;
        QTest::addColumn<QList<Request>>("requests");
        QTest::addColumn<int>("toggles");
        QTest::addColumn<int>("settings");
        // Asking for the settings alone must not toggle the window as well.
        QTest::newRow("settings") << QList<Request> {Request::settings} << 0 << 1;
        QTest::newRow("toggle and settings") << QList<Request> {Request::toggle, Request::settings} << 1 << 1;
    }

    void laterStartHandsOverItsRequests()
    {
        QFETCH(QList<SingleInstance::Request>, requests);
        QFETCH(int, toggles);
        QFETCH(int, settings);
        SingleInstance first(serverName());
        QCOMPARE(first.start(), SingleInstance::Role::primary);
        QSignalSpy toggleSpy(&first, &SingleInstance::toggleRequested);
        QSignalSpy settingsSpy(&first, &SingleInstance::settingsRequested);

        QCOMPARE(roleOf(startAnother(requests)), SingleInstance::Role::secondary);
        QCOMPARE(settingsSpy.size(), settings);
        QCOMPARE(toggleSpy.size(), toggles);
    }

    void socketIsTheUsersOnly()
    {
        SingleInstance first(serverName());
        QCOMPARE(first.start(), SingleInstance::Role::primary);
        // Every permission of the group and of others; not one of them may be set on the socket's
        // file.
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFile::permissions(serverName()) & others, QFile::Permissions());
    }

    void otherRequestsAreIgnored()
    {
        SingleInstance first(serverName());
        QCOMPARE(first.start(), SingleInstance::Role::primary);
        QSignalSpy toggles(&first, &SingleInstance::toggleRequested);
        QSignalSpy settings(&first, &SingleInstance::settingsRequested);
        // A plain socket takes the place of a later start, so the test can send lines that
        // SingleInstance itself might not. Requests are words that each end in a newline.
        QLocalSocket socket;
        socket.connectToServer(serverName());
        QVERIFY(socket.waitForConnected(2000));
        // A known request followed by an unknown one: the first is honoured, then the door shuts.
        socket.write("settings\nquit\ntoggle\n");
        QVERIFY(socket.waitForBytesWritten(2000));
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(settings.size(), 1);
        // The toggle stood after the unknown word, so it is dropped although it is a known request
        // and arrived with the others.
        QCOMPARE(toggles.size(), 0);
    }

    void silentClientsAreClosedAndCannotCrowdOutARequest()
    {
        SingleInstance first(serverName());
        QCOMPARE(first.start(), SingleInstance::Role::primary);
        QSignalSpy toggles(&first, &SingleInstance::toggleRequested);
        std::vector<std::unique_ptr<QLocalSocket>> silent;
        for (int i = 0; i < 40; ++i) {
            silent.push_back(std::make_unique<QLocalSocket>());
            silent.back()->connectToServer(serverName());
            QVERIFY(silent.back()->waitForConnected(2000));
        }
        // Counts the clients that have seen their connection close. The states change while the
        // event loop runs, which the waiting checks below see to.
        const auto closed = [&silent] {
            return std::count_if(silent.begin(), silent.end(),
                [](const auto &socket) { return socket->state() == QLocalSocket::UnconnectedState; });
        };
        // Those beyond what the instance keeps open are closed at once, the rest after a while.
        QTRY_VERIFY(closed() >= 24);
        QTRY_COMPARE_WITH_TIMEOUT(closed(), qsizetype(silent.size()), 10000);

        // With the silent clients gone, a real request still gets through.
        QCOMPARE(roleOf(startAnother()), SingleInstance::Role::secondary);
        QCOMPARE(toggles.size(), 1);
    }

    void requestIsServedWhileIdleClientsFillTheInstance()
    {
        SingleInstance first(serverName());
        QCOMPARE(first.start(), SingleInstance::Role::primary);
        QSignalSpy toggles(&first, &SingleInstance::toggleRequested);
        std::vector<std::unique_ptr<QLocalSocket>> idle;
        // Exactly as many as the instance keeps open, so the next connection finds it full.
        for (int i = 0; i < 16; ++i) {
            idle.push_back(std::make_unique<QLocalSocket>());
            idle.back()->connectToServer(serverName());
            QVERIFY(idle.back()->waitForConnected(2000));
        }
        // Gives the instance time to take in all sixteen before the real request arrives.
        QTest::qWait(100);

        QCOMPARE(roleOf(startAnother()), SingleInstance::Role::secondary);
        QCOMPARE(toggles.size(), 1);
        // The oldest idle client made room.
        QTRY_COMPARE(idle.front()->state(), QLocalSocket::UnconnectedState);
    }

    void instanceThatDoesNotAnswerIsUnreachable_data()
    {
        QTest::addColumn<bool>("closesUnread");
        QTest::newRow("keeps the connection") << false;
        QTest::newRow("closes it unread") << true;
    }

    void instanceThatDoesNotAnswerIsUnreachable()
    {
        QFETCH(bool, closesUnread);
        // The lock is held, and the socket takes requests without serving them.
        QLockFile lock(serverName() + QStringLiteral(".lock"));
        QVERIFY(lock.tryLock(0));
        // Listening fails while a socket file left earlier is in the way.
        QLocalServer::removeServer(serverName());
        QLocalServer server;
        QVERIFY(server.listen(serverName()));
        // The sockets belong to the server, so the plain pointers need no deleting.
        std::vector<QLocalSocket *> accepted;
        connect(&server, &QLocalServer::newConnection, this, [&] {
            QLocalSocket *socket = server.nextPendingConnection();
            accepted.push_back(socket);
            if (closesUnread)
                socket->abort();
        });
        QCOMPARE(roleOf(startAnother()), SingleInstance::Role::unreachable);
        // Shows that the later start did connect, so unreachable comes from the missing answer and
        // not from a failed connection.
        QVERIFY(!accepted.empty());
    }

    void startAfterTheFirstEndedIsPrimaryAgain()
    {
        {
            // The inner block ends the first instance in the normal way, through its destructor.
            SingleInstance first(serverName());
            QCOMPARE(first.start(), SingleInstance::Role::primary);
        }
        SingleInstance next(serverName());
        QCOMPARE(next.start(), SingleInstance::Role::primary);
    }

    void startAfterTheFirstCrashedIsPrimary()
    {
        // The first instance dies without a word: its lock file and its socket stay behind.
        const pid_t child = fork();
        if (child == 0) {
            SingleInstance first(serverName());
            // _exit runs no destructors, so the lock file and the socket stay, and the child does
            // not go on into the remaining tests. The exit status tells the parent whether the
            // child became primary.
            _exit(first.start() == SingleInstance::Role::primary ? 0 : 1);
        }
        int status = 0;
        // The child has to be reaped first: a QLockFile counts as stale when its process no longer
        // exists, and an unreaped one still does.
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // Without these two leftovers the rest would show no more than an ordinary first start.
        QVERIFY(QFile::exists(serverName()));
        QVERIFY(QFile::exists(serverName() + QStringLiteral(".lock")));

        SingleInstance next(serverName());
        QCOMPARE(next.start(), SingleInstance::Role::primary);
        QSignalSpy toggles(&next, &SingleInstance::toggleRequested);
        // Being primary is not enough: the new instance must also listen in place of the dead
        // one's socket.
        QCOMPARE(roleOf(startAnother()), SingleInstance::Role::secondary);
        QCOMPARE(toggles.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
