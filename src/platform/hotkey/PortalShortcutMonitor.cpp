/*
 * Asks the desktop portal over the session bus for one global shortcut and turns its activations
 * into keyPressed. The exchange is asynchronous: start() records the hotkey and requests a
 * session, onSessionCreated() stores the handle and calls bindShortcut(), and onShortcutsBound()
 * settles m_bound. The session handle outlives stop(), so a later start() goes straight to
 * binding. Because answers can arrive after stop(), the slots check m_hotkey before they bind,
 * report a binding or emit.
 */
#include "PortalShortcutMonitor.h"

#include "common/ConsoleLog.h"
#include "common/LoggingCategories.h"
#include "platform/hotkey/HotkeyEncoding.h"
#include "platform/hotkey/MacKeyCodes.h"
#include "platform/hotkey/UnavailableHotkeyMonitor.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QKeySequence>
#include <QUuid>
#include <chrono>

namespace {

constexpr char service[] = "org.freedesktop.portal.Desktop";
constexpr char objectPath[] = "/org/freedesktop/portal/desktop";
constexpr char interface[] = "org.freedesktop.portal.GlobalShortcuts";
// Sent when binding and compared again in onActivated(), so both must use this one constant.
constexpr char shortcutId[] = "toggle-window";
constexpr std::chrono::milliseconds callTimeout {2000};

struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

// The order of the fields and the enclosing structure set the D-Bus signature, (sa{sv}), that
// BindShortcuts expects for each shortcut.
QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

// Must read in the order the other operator writes; qDBusRegisterMetaType() needs the pair even
// though this class only sends shortcuts.
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

QDBusMessage portalCall(const char *method)
{
    return QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(objectPath),
        QString::fromLatin1(interface), QString::fromLatin1(method));
}

// The portal's trigger text: "CTRL+ALT+b"; empty lets the desktop ask the user for keys.
QString preferredTrigger(int keyCode, quint64 modifiers)
{
    const std::optional<int> qtKey = MacKeyCodes::qtKeyOf(keyCode);
    // An empty result makes bindShortcut() leave preferred_trigger out altogether.
    if (!qtKey)
        return {};
    QString trigger;
    // Command maps to Ctrl and control to the Super key, the same pairing as modifierTable in the
    // X11 monitor, so a stored hotkey means the same keys on both.
    if (modifiers & HotkeyEncoding::command)
        trigger += QStringLiteral("CTRL+");
    if (modifiers & HotkeyEncoding::option)
        trigger += QStringLiteral("ALT+");
    if (modifiers & HotkeyEncoding::control)
        trigger += QStringLiteral("LOGO+");
    if (modifiers & HotkeyEncoding::shift)
        trigger += QStringLiteral("SHIFT+");
    // Single characters are lowered because Qt spells the key "B" where the trigger needs "b";
    // longer names such as "F5" keep their case.
    const QString key = QKeySequence(*qtKey).toString(QKeySequence::PortableText);
    return trigger + (key.size() == 1 ? key.toLower() : key);
}

} // namespace

// Has to stand at global scope, outside the anonymous namespace, and before the type is first used
// in a QVariant.
Q_DECLARE_METATYPE(PortalShortcut)

PortalShortcutMonitor::PortalShortcutMonitor(QObject *parent)
    : HotkeyMonitor(parent)
{
    // Both the element and the list are registered, since bindShortcut() passes the list inside a
    // QVariant and QtDBus cannot marshal an unregistered type.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    // Connected once for the object's lifetime; onActivated() filters by session and by whether a
    // hotkey is wanted.
    QDBusConnection::sessionBus().connect(QString::fromLatin1(service), QString::fromLatin1(objectPath),
        QString::fromLatin1(interface), QStringLiteral("Activated"), this, SLOT(onActivated(QDBusMessage)));
}

// Reads the interface's version property. A portal without the interface answers with an error, so
// the kind of reply decides and the number itself is ignored. Blocks the caller for up to two
// seconds.
bool PortalShortcutMonitor::isOffered()
{
    QDBusMessage get = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(objectPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QString::fromLatin1(interface) << QStringLiteral("version");
    return QDBusConnection::sessionBus().call(get, QDBus::Block, int(callTimeout.count())).type()
        == QDBusMessage::ReplyMessage;
}

bool PortalShortcutMonitor::isWaylandSession()
{
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Ignores the combination: the desktop judges it only at binding, so true here means no more than
// that the interface answers.
bool PortalShortcutMonitor::isTrusted(int, quint64)
{
    return isOffered();
}

QString PortalShortcutMonitor::accessHelp() const
{
    return QString::fromLatin1(UnavailableHotkeyMonitor::helpText);
}

QString PortalShortcutMonitor::inactiveReason() const
{
    // A wanted hotkey with a working portal means that the binding is pending or was refused;
    // otherwise the desktop has no such service. This asks the bus again, so it can block like
    // isOffered().
    if (m_hotkey && isOffered())
        return QString::fromLatin1(notBoundText);
    return QString::fromLatin1(UnavailableHotkeyMonitor::reasonText);
}

// Works out the request's object path in advance, by the portal's naming rule, so that its
// Response can be subscribed to before the call. A bus name of ":1.42" loses its colon and becomes
// "1_42", giving ".../request/1_42/<token>".
QString PortalShortcutMonitor::requestPath(const QString &token) const
{
    QString sender = QDBusConnection::sessionBus().baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

// True means only that a request is under way; isBound() stays false until onShortcutsBound()
// reports success.
bool PortalShortcutMonitor::start(int keyCode, quint64 modifiers)
{
    if (!isOffered())
        return false;
    m_hotkey = Hotkey {keyCode, modifiers};
    m_bound = false;
    if (!m_sessionHandle.isEmpty()) {
        bindShortcut();
        return true;
    }
    // Id128 gives plain hex digits without braces or dashes, which an object path element may not
    // contain.
    const QString token = QStringLiteral("mirvale") + QUuid::createUuid().toString(QUuid::Id128);
    // Subscribed before the call is sent, or a quick Response could be missed.
    QDBusConnection::sessionBus().connect(QString::fromLatin1(service), requestPath(token),
        QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"), this,
        SLOT(onSessionCreated(uint, QVariantMap)));
    QDBusMessage create = portalCall("CreateSession");
    // One token can serve twice because the request and the session have separate object paths.
    create << QVariantMap {{QStringLiteral("handle_token"), token}, {QStringLiteral("session_handle_token"), token}};
    QDBusConnection::sessionBus().asyncCall(create, int(callTimeout.count()));
    return true;
}

void PortalShortcutMonitor::onSessionCreated(uint response, const QVariantMap &results)
{
    // Zero is the portal's code for success. No handle is stored on refusal, so the next start()
    // asks for a new session.
    if (response != 0) {
        ConsoleLog::line(lcGlobalHotkeyManager(), QStringLiteral("The desktop refused a global shortcut session"));
        return;
    }
    m_sessionHandle = results.value(QStringLiteral("session_handle")).toString();
    // stop() may have run while the request was pending; the handle is kept for the next start(),
    // but nothing is bound now.
    if (m_hotkey)
        bindShortcut();
}

// Needs m_hotkey to be set, which both callers ensure, since it is dereferenced unchecked.
void PortalShortcutMonitor::bindShortcut()
{
    QVariantMap properties {{QStringLiteral("description"), QStringLiteral("Show or hide the Mirvale window")}};
    const QString trigger = preferredTrigger(m_hotkey->keyCode, m_hotkey->modifiers);
    if (!trigger.isEmpty())
        properties.insert(QStringLiteral("preferred_trigger"), trigger);
    const QString token = QStringLiteral("mirvale") + QUuid::createUuid().toString(QUuid::Id128);
    QDBusConnection::sessionBus().connect(QString::fromLatin1(service), requestPath(token),
        QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"), this,
        SLOT(onShortcutsBound(uint, QVariantMap)));
    QDBusMessage bind = portalCall("BindShortcuts");
    // The order is fixed by the interface: session handle, shortcuts, parent window, options. The
    // session must travel as an object path, not as a string.
    bind << QVariant::fromValue(QDBusObjectPath(m_sessionHandle))
         << QVariant::fromValue(QList<PortalShortcut> {{QString::fromLatin1(shortcutId), properties}}) << QString()
         << QVariantMap {{QStringLiteral("handle_token"), token}};
    QDBusConnection::sessionBus().asyncCall(bind, int(callTimeout.count()));
}

void PortalShortcutMonitor::onShortcutsBound(uint response, const QVariantMap &)
{
    // A success that arrives after stop() must not mark the shortcut as bound.
    m_bound = m_hotkey && response == 0;
    if (!m_bound)
        ConsoleLog::line(lcGlobalHotkeyManager(), QStringLiteral("The desktop did not bind the global shortcut"));
}

// Forgets the hotkey on this side only. The portal session stays open, and onActivated() drops
// whatever it still sends.
void PortalShortcutMonitor::stop()
{
    m_hotkey.reset();
    m_bound = false;
}

void PortalShortcutMonitor::onActivated(const QDBusMessage &activation)
{
    // Read from the message: Qt 6.4 refuses to connect a slot that takes the signal's own
    // arguments (object path, string, timestamp, options), so the shortcut never fired.
    const QList<QVariant> arguments = activation.arguments();
    if (arguments.size() < 2 || !m_hotkey)
        return;
    const QString session = arguments.at(0).value<QDBusObjectPath>().path();
    if (session == m_sessionHandle && arguments.at(1).toString() == QLatin1String(shortcutId))
        Q_EMIT keyPressed(m_hotkey->keyCode, m_hotkey->modifiers);
}
