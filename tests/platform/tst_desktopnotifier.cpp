/*
 * Sends toasts to a fake notification server over a private bus and compares the fields that
 * arrive, then checks that a missing service and a missing bus lead to a single printed line. The
 * bus must be up before the other tests run, since its address feeds the connections made through
 * connect(). The fake server gives up its service name at the end of a row, which the next row and
 * the missing-service test depend on.
 */
#include "FakeNotificationServer.h"
#include "PrivateSessionBus.h"
#include "StdoutCapture.h"
#include "TestSupport.h"
#include "platform/notification/FreedesktopNotifier.h"

#include <QSignalSpy>
#include <QTest>

// Toasts sent to the desktop's notification service over a session bus of the test's own.
class TestDesktopNotifier : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PrivateSessionBus> m_bus;

    // Hides QObject::connect inside this class. Qt hands back the existing connection when a name
    // is used again, so callers pass distinct names.
    QDBusConnection connect(const QString &name) { return QDBusConnection::connectToBus(m_bus->address(), name); }

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::prepareApplication();
        m_bus = std::make_unique<PrivateSessionBus>();
        // Skipping in initTestCase skips the test functions as well, so none of them meets a bus
        // without an address.
        if (m_bus->address().isEmpty())
            QSKIP("dbus-daemon missing: run scripts/setup");
    }

    // Durations are in seconds and the notification's timeout is in milliseconds: 2.0 becomes
    // 2000.
    void toastBecomesANotification_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("duration");
        QTest::addColumn<int>("urgency");
        QTest::addColumn<int>("timeout");
        QTest::newRow("success") << int(ToastType::success) << 2.0 << 1 << 2000;
        QTest::newRow("warning") << int(ToastType::warning) << 2.0 << 1 << 2000;
        QTest::newRow("error is critical") << int(ToastType::error) << 3.0 << 2 << 3000;
    }

    void toastBecomesANotification()
    {
        QFETCH(int, type);
        QFETCH(double, duration);
        QFETCH(int, urgency);
        QFETCH(int, timeout);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        FakeNotificationServer server;
        QDBusConnection serverConnection = connect(QStringLiteral("server ") + tag);
        QVERIFY(server.registerOn(serverConnection));
        QSignalSpy received(&server, &FakeNotificationServer::received);

        FreedesktopNotifier notifier(connect(QStringLiteral("client ") + tag));
        // Markup in the text stays text: it goes in the summary, which servers show as it is.
        notifier.notify(Toast(QStringLiteral("Failed to check <b>for</b> updates"), ToastType(type), duration));
        // The fake server lives in this thread, so the message reaches it once wait() turns the
        // event loop.
        QVERIFY(received.wait(10000));

        const FakeNotificationServer::Notification notification = server.notifications().constFirst();
        QCOMPARE(notification.appName, QStringLiteral("Mirvale"));
        QCOMPARE(notification.appIcon, QStringLiteral("org.mirvale.Mirvale"));
        QCOMPARE(notification.summary, QStringLiteral("Failed to check <b>for</b> updates"));
        QCOMPARE(notification.body, QString());
        QCOMPARE(notification.hints.value(QStringLiteral("urgency")).toInt(), urgency);
        QCOMPARE(notification.timeout, timeout);
        serverConnection.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        QDBusConnection::disconnectFromBus(QStringLiteral("server ") + tag);
    }

    void noServiceFailsQuietlyWithOneLine()
    {
        StdoutCapture out;
        FreedesktopNotifier notifier(connect(QStringLiteral("lonely client")));
        notifier.notify(Toast(QStringLiteral("one"), ToastType::success, 2.0));
        notifier.notify(Toast(QStringLiteral("two"), ToastType::error, 3.0));
        // The failure comes back asynchronously, hence the wait for the first line. The 200 ms
        // that follow give a second line time to appear, which would break the exact count.
        QTRY_COMPARE_WITH_TIMEOUT(out.text().count(QStringLiteral("No desktop notifications")), qsizetype(1), 10000);
        QTest::qWait(200);
        QCOMPARE(out.text().count(QStringLiteral("No desktop notifications")), qsizetype(1));
    }

    void noSessionBusFailsQuietlyWithOneLine()
    {
        StdoutCapture out;
        FreedesktopNotifier notifier(
            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("no bus")));
        notifier.notify(Toast(QStringLiteral("one"), ToastType::success, 2.0));
        notifier.notify(Toast(QStringLiteral("two"), ToastType::success, 2.0));
        // No event loop runs in this test, so the line must already be printed when notify()
        // returns.
        QCOMPARE(out.text().count(QStringLiteral("No desktop notifications")), qsizetype(1));
    }
};

QTEST_GUILESS_MAIN(TestDesktopNotifier)
#include "tst_desktopnotifier.moc"
