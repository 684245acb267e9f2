#include "TestSupport.h"
#include "platform/SingleInstance.h"

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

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
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
