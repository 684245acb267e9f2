#pragma once
// What the application delegate starts and talks to: in the running program the services
// that the application object owns; a test builds its own with temporary settings and light windows.
#include "app/AppWindowFactories.h"

#include <QString>
#include <functional>

class GlobalHotkeyManager;
class NotificationHub;
class SettingsService;
class ToastManager;
class UpdateManager;

struct AppEnvironment {
    SettingsService &settings;
    ToastManager &toasts;
    NotificationHub &notifications;
    // Each of these is reached at its step of the start-up.
    std::function<GlobalHotkeyManager &()> hotkeyManager;
    std::function<void()> startTemplateSync;
    std::function<void(const QString &vaultPath)> buildIndex;
    std::function<UpdateManager &()> updateManager;
    AppWindowFactories windows;
    bool systemTrayAvailable = false;

    static AppEnvironment shared();
};
