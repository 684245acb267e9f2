#pragma once
// The services the settings window hands its screens, together, so that a test can build the
// window over its own settings, templates folder, vault, index, login item and update feed.
class FolderChooser;
class GlobalHotkeyManager;
class LaunchAtLoginManager;
class NotificationHub;
class SettingsService;
class TagIndexService;
class TemplateSyncService;
class ToastManager;
class UpdateManager;

struct SettingsWindowServices {
    SettingsService &settings;
    TagIndexService &tagIndex;
    LaunchAtLoginManager &launchAtLogin;
    UpdateManager &updates;
    FolderChooser &folderChooser;
    GlobalHotkeyManager &hotkeys;
    NotificationHub &notifications;
    TemplateSyncService &templateSync;
    // Shown in the window's own overlay while it is open.
    ToastManager &toasts;

    // The application's shared instances and the desktop's folder chooser.
    static SettingsWindowServices shared();
};
