// The notification service for the end-to-end tests: serves org.freedesktop.Notifications on
// the session bus of its environment and prints one line per notification,
// "NOTIFY<TAB>app<TAB>icon<TAB>summary<TAB>urgency<TAB>timeout", after a first line "READY".
#include "FakeNotificationServer.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    FakeNotificationServer server;
    if (!server.registerOn(QDBusConnection::sessionBus())) {
        std::fputs("cannot register org.freedesktop.Notifications\n", stderr);
        return 1;
    }
    QObject::connect(&server, &FakeNotificationServer::received, [](const FakeNotificationServer::Notification &n) {
        std::printf("NOTIFY\t%s\t%s\t%s\t%d\t%d\n", qPrintable(n.appName), qPrintable(n.appIcon), qPrintable(n.summary),
            n.hints.value(QStringLiteral("urgency")).toInt(), n.timeout);
        std::fflush(stdout);
    });
    std::puts("READY");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
