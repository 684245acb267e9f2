#pragma once
// The running program. Owns the services as members in the order they start, so that they
// stop in reverse, each answering its class's shared() while it lives; the application
// delegate owns the status item and the windows; after it, what carries a toast that none of
// them shows to the desktop. GUI thread only.
#include "app/AppDelegate.h"
#include "app/CommandLineOptions.h"
#include "app/ToastRouter.h"
#include "common/SharedInstance.h"
#include "index/TagIndexService.h"
#include "platform/hotkey/GlobalHotkeyManager.h"
#include "platform/instance/SingleInstance.h"
#include "platform/login/LaunchAtLoginManager.h"
#include "platform/notification/DesktopNotifier.h"
#include "platform/update/UpdateManager.h"
#include "services/CommandService.h"
#include "services/NotificationHub.h"
#include "services/ObsidianService.h"
#include "services/SettingsService.h"
#include "services/TemplateSyncService.h"
#include "services/ToastManager.h"
#include "services/VaultIndexFollower.h"

#include <QDeadlineTimer>
#include <chrono>
#include <optional>

class MirvaleApp {
public:
    // How long the quit waits for the vault service's tasks before it leaves them to the end
    // of the process.
    static constexpr std::chrono::milliseconds taskWait {500};

    // Call before the QApplication exists, so that no display is needed: makes this process
    // the user's one instance, or hands the requests to the running one and gives the exit code.
    static std::optional<int> claimInstance(SingleInstance &instance, const CommandLineOptions &options);
    // Call with the QApplication created and the instance claimed: runs the program until Quit
    // or a termination signal; returns the process's exit code.
    static int run(const CommandLineOptions &options, SingleInstance &instance);

    MirvaleApp();
    MirvaleApp(const MirvaleApp &) = delete;
    MirvaleApp &operator=(const MirvaleApp &) = delete;

    // The start-up sequence of the delegate; its tasks run in later turns of the event loop.
    void start();
    AppDelegate &appDelegate() { return m_appDelegate; }

    // Lets the tasks that the vault service runs on the shared thread pool end, serving the
    // calls they wait on; false when some still run at the deadline. The services can go only
    // once it is true: the tasks hold them.
    bool finishTasks(QDeadlineTimer deadline);

private:
    SharedInstance<SettingsService> m_settings;
    SharedInstance<NotificationHub> m_notifications;
    SharedInstance<ToastManager> m_toasts;
    SharedInstance<TemplateSyncService> m_templateSync;
    SharedInstance<TagIndexService> m_index;
    SharedInstance<ObsidianService> m_vault;
    VaultIndexFollower m_vaultFollower;
    SharedInstance<CommandService> m_commandService;
    SharedInstance<GlobalHotkeyManager> m_hotkeys;
    SharedInstance<LaunchAtLoginManager> m_launchAtLogin;
    SharedInstance<UpdateManager> m_updates;
    AppDelegate m_appDelegate;
    std::unique_ptr<DesktopNotifier> m_desktopNotifier;
    ToastRouter m_toastRouter;
};
