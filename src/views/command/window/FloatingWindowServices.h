#pragma once
// The services the command window works with, handed over together so that a test can give
// the window its own settings, vault and index.
class CommandService;
class NotificationHub;
class ObsidianService;
class SettingsService;
class TagIndexService;
class TemplateSyncService;
class ToastManager;

struct FloatingWindowServices {
    SettingsService &settings;
    TemplateSyncService &templateSync;
    CommandService &commandService;
    ObsidianService &vault;
    TagIndexService &tagIndex;
    ToastManager &toasts;
    NotificationHub &notifications;

    // The application's shared instances.
    static FloatingWindowServices shared();
};
