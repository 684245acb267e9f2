/*
 * Picks the portal monitor for a Wayland session or a Wayland Qt platform and the unavailable one
 * otherwise, so the session counts even when Qt runs on another platform.
 */
#include "platform/hotkey/HotkeyMonitor.h"

#include "platform/hotkey/PortalShortcutMonitor.h"
#include "platform/hotkey/UnavailableHotkeyMonitor.h"

#include <QGuiApplication>

std::unique_ptr<HotkeyMonitor> HotkeyMonitor::create()
{
    if (PortalShortcutMonitor::isWaylandSession()
        || QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return std::make_unique<PortalShortcutMonitor>();
    return std::make_unique<UnavailableHotkeyMonitor>();
}
