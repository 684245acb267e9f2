#pragma once
// What the first-run wizard works with, handed over together so that a test can give it its
// own settings, index, folder chooser and login item.
#include <QIcon>

class FolderChooser;
class LaunchAtLoginManager;
class SettingsService;
class TagIndexService;
class TemplateSyncService;
class ToastManager;

struct OnboardingServices {
    SettingsService &settings;
    ToastManager &toasts;
    TagIndexService &tagIndex;
    TemplateSyncService &templateSync;
    LaunchAtLoginManager &launchAtLogin;
    FolderChooser &folderChooser;
    // The application's own icon, which opens the welcome page.
    QIcon appIcon;

    // The application's shared instances and the desktop's folder dialog.
    static OnboardingServices shared(const QIcon &appIcon);
};
