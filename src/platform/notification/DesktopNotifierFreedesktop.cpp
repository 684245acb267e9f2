/*
 * Builds the notifier that sends toasts over the user's D-Bus session bus.
 */
#include "platform/notification/DesktopNotifier.h"
#include "platform/notification/FreedesktopNotifier.h"

#include <QDBusConnection>

std::unique_ptr<DesktopNotifier> DesktopNotifier::createForThisSystem()
{
    return std::make_unique<FreedesktopNotifier>(QDBusConnection::sessionBus());
}
