#include "TestSupport.h"
#include "platform/instance/SingleInstance.h"

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

// One instance per user: a later start hands the first one its requests.
class TestSingleInstance : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QString serverName() const { return m_folder.filePath(QStringLiteral("instance")); }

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
        QSignalSpy toggles(&first, &SingleInstance::toggleRequested);

        SingleInstance second(serverName());
        QCOMPARE(second.start(), SingleInstance::Role::secondary);
        QVERIFY(toggles.wait());
        QCOMPARE(toggles.size(), 1);
    }

    void laterStartHandsOverItsRequests_data()
    {
        using Request = SingleInstance::Request;
        QTest::addColumn<QList<Request>>("requests");
        QTest::addColumn<int>("toggles");
        QTest::addColumn<int>("settings");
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

        SingleInstance second(serverName());
        QCOMPARE(second.start(requests), SingleInstance::Role::secondary);
        QVERIFY(settingsSpy.wait());
        QCOMPARE(settingsSpy.size(), settings);
        QCOMPARE(toggleSpy.size(), toggles);
    }

    void socketIsTheUsersOnly()
    {
        SingleInstance first(serverName());
        QCOMPARE(first.start(), SingleInstance::Role::primary);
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
        QLocalSocket socket;
        socket.connectToServer(serverName());
        QVERIFY(socket.waitForConnected(2000));
        // A known request followed by an unknown one: the first is honoured, then the door shuts.
        socket.write("settings\nquit\ntoggle\n");
        QVERIFY(socket.waitForBytesWritten(2000));
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(settings.size(), 1);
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
        const auto closed = [&silent] {
            return std::count_if(silent.begin(), silent.end(),
                [](const auto &socket) { return socket->state() == QLocalSocket::UnconnectedState; });
        };
        // Those beyond what the instance keeps open are closed at once, the rest after a while.
        QTRY_VERIFY(closed() >= 24);
        QTRY_COMPARE_WITH_TIMEOUT(closed(), qsizetype(silent.size()), 10000);

        SingleInstance second(serverName());
        QCOMPARE(second.start(), SingleInstance::Role::secondary);
        QTRY_COMPARE(toggles.size(), 1);
    }

    void startAfterTheFirstEndedIsPrimaryAgain()
    {
        {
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
            _exit(first.start() == SingleInstance::Role::primary ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QVERIFY(QFile::exists(serverName()));
        QVERIFY(QFile::exists(serverName() + QStringLiteral(".lock")));

        SingleInstance next(serverName());
        QCOMPARE(next.start(), SingleInstance::Role::primary);
        QSignalSpy toggles(&next, &SingleInstance::toggleRequested);
        SingleInstance later(serverName());
        QCOMPARE(later.start(), SingleInstance::Role::secondary);
        QVERIFY(toggles.wait());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
