/*
 * Chooses the hotkey monitor from Qt's platform name: the portal on Wayland, otherwise the
 * unavailable one. The QGuiApplication has to exist first.
 */
#include "platform/HotkeyMonitor.h"

#include "platform/PortalShortcutMonitor.h"
#include "platform/UnavailableHotkeyMonitor.h"

#include <QGuiApplication>

std::unique_ptr<HotkeyMonitor> HotkeyMonitor::create()
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return std::make_unique<PortalShortcutMonitor>();
    return std::make_unique<UnavailableHotkeyMonitor>();
}
