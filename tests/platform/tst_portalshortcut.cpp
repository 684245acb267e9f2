/*
 * Checks that the global hotkey counts as active once the desktop portal has accepted the shortcut
 * and not before, and that a press signalled by the portal reaches the handler. A fake portal on a
 * private bus answers from its own thread, while GlobalHotkeyManager and its PortalShortcutMonitor
 * run on the test's thread. The test sets the portal's answer, builds the manager and lets the
 * event loop deliver the result. The bus address has to be in the environment before the session
 * bus is first used.
 */
#include "PrivateSessionBus.h"
#include "TestSupport.h"
#include "platform/hotkey/GlobalHotkeyManager.h"
#include "platform/hotkey/PortalShortcutMonitor.h"
#include "platform/hotkey/UnavailableHotkeyMonitor.h"
#include "services/SettingsService.h"
#include "services/ToastManager.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QTest>
#include <QThread>
#include <atomic>

namespace {

constexpr char portalService[] = "org.freedesktop.portal.Desktop";
constexpr char portalPath[] = "/org/freedesktop/portal/desktop";
constexpr char shortcutsInterface[] = "org.freedesktop.portal.GlobalShortcuts";

// The desktop portal's global shortcuts as a desktop offers them: a session on request, and
// a binding that the desktop confirms or refuses with the answer it is given.
class FakeShortcutsPortal : public QDBusVirtualObject {
public:
    // The code sent back for a binding: 0 accepts it, 1 is the user's refusal. Atomic because the
    // test's thread writes it and the portal's thread reads it.
    std::atomic<uint> bindAnswer = 0;
    const QString sessionHandle = QStringLiteral("/org/freedesktop/portal/desktop/session/1_1/mirvale");
    // Counted on the portal's thread and read by the test.
    std::atomic<int> binds = 0;

    explicit FakeShortcutsPortal(QDBusConnection connection)
        : m_connection(std::move(connection))
    {
    }

    QString introspect(const QString &) const override { return {}; }

    // Calls are told apart by member name alone, whatever their interface. Returning false leaves
    // a call unhandled.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        // Whichever property is asked for, the answer is the number 1, wrapped in a variant as the
        // property interface requires.
        if (message.member() == QLatin1String("Get")) {
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(uint(1)))));
            return true;
        }
        if (message.member() == QLatin1String("CreateSession")) {
            answer(message, 0, qdbus_cast<QVariantMap>(message.arguments().at(0)),
                {{QStringLiteral("session_handle"), sessionHandle}});
            return true;
        }
        if (message.member() == QLatin1String("BindShortcuts")) {
            // Counted before the answer goes out, so whoever has seen the answer also finds the
            // count raised.
            ++binds;
            // The options, which carry the handle token, are the fourth argument here but the
            // first one in CreateSession.
            answer(message, bindAnswer, qdbus_cast<QVariantMap>(message.arguments().at(3)), {});
            return true;
        }
        return false;
    }

    // Plays the key press. The signal names the session as well as the shortcut, so the handle
    // must be the one handed out by CreateSession.
    void activate(const QString &shortcutId) const
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            QString::fromLatin1(portalPath), QString::fromLatin1(shortcutsInterface), QStringLiteral("Activated"));
        signal << QVariant::fromValue(QDBusObjectPath(sessionHandle)) << shortcutId << qulonglong(1) << QVariantMap();
        m_connection.send(signal);
    }

private:
    // Replies with the request's path, then sends the request's Response on it.
    void answer(const QDBusMessage &call, uint response, const QVariantMap &options, const QVariantMap &results)
    {
        // The path is built from the caller's unique name and token, so the caller can work it out
        // beforehand: from ":1.42" and the token "t", the colon goes, the dot becomes an
        // underscore, and the path ends in request/1_42/t.
        QString sender = call.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                    .arg(sender, options.value(QStringLiteral("handle_token")).toString());
        // The reply leaves before the Response signal on the same connection, so the caller learns
        // the path first.
        m_connection.send(call.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QDBusMessage signal = QDBusMessage::createSignal(
            request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        signal << response << results;
        m_connection.send(signal);
    }

    QDBusConnection m_connection;
};

} // namespace

// The hotkey on a Wayland session, through a shortcuts portal on a session bus of the test's own.
class TestPortalShortcut : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PrivateSessionBus> m_bus;
    SettingsService m_settings;
    ToastManager m_toasts;

    // On a thread of its own: the program asks the portal with calls that block.
    struct Portal {
        // Declared before the object, whose constructor takes this connection.
        QDBusConnection connection;
        FakeShortcutsPortal object;
        QThread thread;
        explicit Portal(const QString &address)
            : connection(QDBusConnection::connectToBus(address, QStringLiteral("portal")))
            , object(connection)
        {
            // The object changes threads before it is registered, so the calls are handled there
            // from the first one on. The service name comes last: whoever finds the service finds
            // the object too.
            object.moveToThread(&thread);
            thread.start();
            connection.registerVirtualObject(QString::fromLatin1(portalPath), &object);
            connection.registerService(QString::fromLatin1(portalService));
        }
        ~Portal()
        {
            // Taken down in the opposite order: the name and the object go before the thread
            // stops, and the thread has ended before its QThread is destroyed. Closing the named
            // connection lets the next Portal open a new one under the same name.
            connection.unregisterService(QString::fromLatin1(portalService));
            connection.unregisterObject(QString::fromLatin1(portalPath));
            thread.quit();
            thread.wait();
            QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
        }
    };

private Q_SLOTS:
    void initTestCase()
    {
        m_bus = std::make_unique<PrivateSessionBus>();
        // A skip here skips all the tests of the class.
        if (m_bus->address().isEmpty())
            QSKIP("dbus-daemon missing: run scripts/setup");
        // Before the first use of the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
        TestSupport::prepareApplication();
    }
    void init() { TestSupport::clearSettings(); }

    void activeOnlyOnceThePortalHasBoundTheShortcut_data()
    {
        QTest::addColumn<uint>("bindAnswer");
        QTest::addColumn<bool>("active");
        QTest::newRow("bound") << 0u << true;
        QTest::newRow("refused by the user") << 1u << false;
    }

    void activeOnlyOnceThePortalHasBoundTheShortcut()
    {
        QFETCH(uint, bindAnswer);
        QFETCH(bool, active);
        // Built before the manager, so it is there for the manager's first call and outlives the
        // manager at the end of the test.
        Portal portal(m_bus->address());
        portal.object.bindAnswer = bindAnswer;
        int presses = 0;
        GlobalHotkeyManager manager(m_settings, m_toasts, std::make_unique<PortalShortcutMonitor>());
        manager.setHotkeyHandler([&presses] { ++presses; });
        QVERIFY(manager.isEnabled());
        // Asked, not yet answered: not active.
        QVERIFY(!manager.isActive());
        QTRY_COMPARE(portal.object.binds.load(), 1);
        QTRY_COMPARE(manager.isActive(), active);
        // In the refused case the manager was inactive from the start, so the check above passes
        // at once. The pause gives the portal's answer time to arrive before the state is checked
        // again.
        QTest::qWait(50);
        QCOMPARE(manager.isActive(), active);
        if (!active) {
            QCOMPARE(manager.inactiveReason(), QString::fromLatin1(PortalShortcutMonitor::notBoundText));
            return;
        }
        // Has to be the id under which the monitor bound the shortcut.
        portal.object.activate(QStringLiteral("toggle-window"));
        QTRY_COMPARE(presses, 1);
    }

    void noPortalIsNotActive()
    {
        // No Portal exists here, so nobody owns the service name on the bus. The reason differs
        // from that of a refused binding.
        GlobalHotkeyManager manager(m_settings, m_toasts, std::make_unique<PortalShortcutMonitor>());
        QVERIFY(!manager.isActive());
        QCOMPARE(manager.inactiveReason(), QString::fromLatin1(UnavailableHotkeyMonitor::reasonText));
    }
};

QTEST_GUILESS_MAIN(TestPortalShortcut)
#include "tst_portalshortcut.moc"
