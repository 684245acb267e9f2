#include "TestSupport.h"
#include "platform/SingleInstance.h"

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/wait.h>
#include <unistd.h>

// One instance per user: a later start asks the first one to toggle its window.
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
        QLocalSocket socket;
        socket.connectToServer(serverName());
        QVERIFY(socket.waitForConnected(2000));
        socket.write("quit\n");
        QVERIFY(socket.waitForBytesWritten(2000));
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(toggles.size(), 0);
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
