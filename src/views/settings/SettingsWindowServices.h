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

    // The application's shared instances and the desktop's folder chooser.
    static SettingsWindowServices shared();
};
