#pragma once
// Makes the recorded hotkey work whichever program is active: watches it through the
// desktop's HotkeyMonitor, accepts a press only on an exact match, drops the second report
// of one press, and calls the handler in a later turn of the event loop. GUI thread only.
#include "platform/hotkey/HotkeyEncoding.h"
#include "platform/hotkey/HotkeyMonitor.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class SettingsService;
class ToastManager;

class GlobalHotkeyManager : public QObject {
    Q_OBJECT
public:
    // Seconds on a clock that never goes back.
    using Clock = std::function<double()>;
    static double monotonicSeconds();

    static constexpr double deduplicationInterval = 0.1;
    static constexpr std::chrono::milliseconds permissionPollingInterval {1000};

    struct Texts {
        static constexpr char accessGranted[] = "Keyboard access granted! Global hotkey is now active.";
        static constexpr char noModifier[] = "The stored hotkey has no Ctrl, Alt or Super key, so it would take "
                                             "its key from every program. Ctrl+Alt+B serves until a new hotkey "
                                             "is recorded.";
        static constexpr char noKey[] = "The stored hotkey's key (code %1) is not on this keyboard. Ctrl+Alt+B "
                                        "serves until a new hotkey is recorded.";
    };

    static GlobalHotkeyManager &shared();
    // Loads the hotkey and, when the desktop already allows it, starts watching at once.
    GlobalHotkeyManager(SettingsService &settings, ToastManager &toasts, std::unique_ptr<HotkeyMonitor> monitor,
        Clock clock = &GlobalHotkeyManager::monotonicSeconds, QObject *parent = nullptr);
    ~GlobalHotkeyManager() override;

    void setHotkeyHandler(std::function<void()> handler);
    // Compares the desktop's current answer with the last one and starts or stops on a change.
    void checkAndStartMonitoring();
    // The silent check of the hotkey screen and the start-up warning.
    bool checkAccessibilityPermissions();
    // Tells the user what to do and polls every second until the hotkey can be watched.
    void requestAccessibilityPermissions();
    // Makes keyCode and modifiers the hotkey: in memory, in the settings and in the monitor.
    // Ends a suspension: the new combination is watched where the old one was.
    void updateHotkey(int keyCode, quint64 modifiers);

    // Lets go of the hotkey while a new one is recorded, so that its presses reach the
    // recorder instead of toggling the window; resumeMonitoring() takes it back.
    void suspendMonitoring();
    void resumeMonitoring();
    bool isSuspended() const { return m_suspended; }

    // The combination watched: the stored one, or Ctrl+Alt+B while that cannot be used.
    HotkeyEncoding::Combination hotkeyInForce() const;
    // Why the stored combination cannot be used; empty when it serves.
    QString storedHotkeyProblem() const { return m_storedHotkeyProblem; }

    bool isEnabled() const { return m_isEnabled; }
    // The hotkey works, or will again when a suspension ends.
    bool isActive() const { return (m_isEnabled && m_monitor->isBound()) || (m_suspended && m_resumeAfterSuspension); }
    QString inactiveReason() const { return m_monitor->inactiveReason(); }
    bool isPollingPermission() const { return m_permissionPollingTimer.isActive(); }
    QString accessHelp() const { return m_monitor->accessHelp(); }

Q_SIGNALS:
    // After updateHotkey(), in a later turn of the event loop: the status menu is rebuilt.
    void hotkeyChanged();

private:
    void pollPermission();
    bool startMonitoring();
    void stopMonitoring();
    void handleKeyPress(int keyCode, quint64 modifiers);
    void triggerHotkey();
    void loadCustomHotkey();
    // Takes the combination, or the default where it cannot be used, saying why once.
    void useHotkey(int keyCode, quint64 modifiers);

    SettingsService &m_settings;
    ToastManager &m_toasts;
    std::unique_ptr<HotkeyMonitor> m_monitor;
    Clock m_clock;
    bool m_isEnabled = false;
    std::function<void()> m_onHotkeyPressed;
    int m_customKeyCode = 0;
    quint64 m_customModifiers = 0;
    QString m_storedHotkeyProblem;
    bool m_lastPermissionStatus = false;
    QTimer m_permissionPollingTimer;
    double m_lastTriggerTime = 0;
    bool m_suspended = false;
    bool m_resumeAfterSuspension = false;
};
