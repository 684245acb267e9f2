/*
 * Picks the monitor by session first and Qt platform second: a Wayland session gets the portal
 * even when Qt runs on xcb, xcb elsewhere gets the key grab, and the rest get the unavailable
 * monitor.
 */
#include "platform/hotkey/HotkeyMonitor.h"

#include "platform/hotkey/PortalShortcutMonitor.h"
#include "platform/hotkey/UnavailableHotkeyMonitor.h"
#include "platform/hotkey/X11KeyGrabMonitor.h"

#include <QGuiApplication>

std::unique_ptr<HotkeyMonitor> HotkeyMonitor::create()
{
    const QString platform = QGuiApplication::platformName();
    // Under Xwayland a key grab fires only while an X11 window has the keyboard.
    if (PortalShortcutMonitor::isWaylandSession() || platform.startsWith(QLatin1String("wayland")))
        return std::make_unique<PortalShortcutMonitor>();
    if (platform == QLatin1String("xcb")) {
        // The interface pointer is null when the application offers no X11 access; control then
        // falls through to the unavailable monitor.
        if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            return std::make_unique<X11KeyGrabMonitor>(x11->connection());
    }
    return std::make_unique<UnavailableHotkeyMonitor>();
}
