#pragma once
// The settings window's services over a temporary index, the test's own settings and
// autostart folder, an update feed that cannot be checked unless a test serves one, a folder
// chooser that answers from a queue and a hotkey the desktop does not allow. Also the light
// and dark palettes of the grabs.
#include "FakeHotkeyMonitor.h"
#include "ScriptedFolderChooser.h"
#include "index/TagIndexService.h"
#include "platform/hotkey/GlobalHotkeyManager.h"
#include "platform/login/LaunchAtLoginManager.h"
#include "platform/login/XdgAutostartLoginItem.h"
#include "platform/update/UpdateManager.h"
#include "services/NotificationHub.h"
#include "services/SettingsService.h"
#include "services/TemplateSyncService.h"
#include "services/ToastManager.h"
#include "views/settings/SettingsWindowServices.h"

#include <QApplication>
#include <QPalette>
#include <QTemporaryDir>

struct SettingsTestServices {
    // The feed is fetched whatever the build chose; a test of a build without it says so.
    static Updater::Options feedOptions()
    {
        Updater::Options options;
        options.fetchesFeed = true;
        return options;
    }

    explicit SettingsTestServices(Updater::Options updaterOptions = feedOptions())
        : updates(toasts, std::move(updaterOptions))
    {
    }

    QTemporaryDir data;
    SettingsService settings;
    TagIndexService tagIndex {data.filePath(QStringLiteral("TagIndex.db"))};
    ToastManager toasts;
    LaunchAtLoginManager launchAtLogin {std::make_unique<XdgAutostartLoginItem>(
        XdgAutostartLoginItem::defaultEntryPath(), QStringLiteral("/usr/bin/mirvale"))};
    UpdateManager updates;
    ScriptedFolderChooser folderChooser;
    GlobalHotkeyManager hotkeys {settings, toasts, std::make_unique<FakeHotkeyMonitor>()};
    NotificationHub notifications;
    TemplateSyncService templateSync {settings};

    SettingsWindowServices forWindow()
    {
        return {
            settings, tagIndex, launchAtLogin, updates, folderChooser, hotkeys, notifications, templateSync, toasts};
    }
};

namespace SettingsPalettes {

inline QPalette dark()
{
    QPalette palette;
    const QColor window(30, 30, 30);
    const QColor base(42, 42, 42);
    const QColor text(235, 235, 235);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::AlternateBase, window);
        palette.setColor(group, QPalette::Button, base);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::PlaceholderText, QColor(130, 130, 130));
    }
    return palette;
}

} // namespace SettingsPalettes
