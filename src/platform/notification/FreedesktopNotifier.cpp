/*
 * Turns a toast into an asynchronous Notify call, so the caller does not wait for the notification
 * server. A missing bus connection and an error reply both end in reportUnavailable, which logs
 * the first failure of this object and stays silent after that. Later toasts are still tried, so a
 * service that starts late is used.
 */
#include "FreedesktopNotifier.h"

#include "common/AppIdentity.h"
#include "common/ConsoleLog.h"
#include "common/LoggingCategories.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// The urgency levels of the notification specification.
constexpr uchar normalUrgency = 1;
// A uchar travels as a D-Bus byte, the type the urgency hint has in the protocol; an int would be
// sent as another type.
constexpr uchar criticalUrgency = 2;

constexpr int callTimeoutMs = 5000;

qint32 timeoutOf(double seconds)
{
    // The negated test also catches NaN. In the protocol, 0 means the notification does not
    // expire.
    if (!(seconds > 0))
        return 0;
    // Seconds become milliseconds, so 2.5 gives 2500; the cap comes before the cast so that a huge
    // duration cannot overflow.
    return qint32(std::lround(std::min(seconds * 1000, double(std::numeric_limits<qint32>::max()))));
}

} // namespace

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection connection, QObject *parent)
    : QObject(parent)
    , m_connection(std::move(connection))
{
}

void FreedesktopNotifier::notify(const Toast &toast)
{
    if (!m_connection.isConnected()) {
        reportUnavailable(m_connection.lastError().message());
        return;
    }
    const QString appId = QString::fromLatin1(AppIdentity::reverseDnsName);
    const QVariantMap hints {
        {QStringLiteral("urgency"),
            QVariant::fromValue(toast.type() == ToastType::error ? criticalUrgency : normalUrgency)},
        {QStringLiteral("desktop-entry"), appId},
    };
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(objectPath),
        QString::fromLatin1(interface), QStringLiteral("Notify"));
    // Notify takes its arguments by position and D-Bus type. The uint 0 means that no earlier
    // notification is replaced.
    call << QString::fromLatin1(applicationName) << uint(0) << appId << toast.message() << QString() << QStringList()
         << hints << timeoutOf(toast.duration());
    auto *watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isError())
            reportUnavailable(reply.error().message());
        finished->deleteLater();
    });
}

void FreedesktopNotifier::reportUnavailable(const QString &why)
{
    if (std::exchange(m_reportedUnavailable, true))
        return;
    ConsoleLog::line(lcDesktopNotifier(),
        QStringLiteral("No desktop notifications (%1): messages show only in Mirvale's windows").arg(why));
}
