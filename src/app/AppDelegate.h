#pragma once
// Starts the application and owns what it shows: the status item and its menu, the floating
// command window (created hidden, only ever hidden and shown again), the settings and the
// onboarding window (dropped when they close), and the local key monitor. GUI thread only.
#include "app/AppEnvironment.h"
#include "models/Command.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <memory>

class LocalKeyMonitor;
class StatusItem;

class AppDelegate : public QObject {
    Q_OBJECT
public:
    static constexpr QSize floatingWindowSize {860, 600};
    static constexpr QSize settingsWindowSize {900, 600};
    // The wizard's fixed 600 x 600 wins over the 600 x 500 content size its window was drawn with.
    static constexpr QSize onboardingWindowSize {600, 600};
    static constexpr char defaultSettingsTab[] = "globalHotkey";

    struct Texts {
        static constexpr char keyboardAccessMissing[]
            = "Global hotkey requires keyboard access. Open Settings to enable.";
        static constexpr char settingsTitle[] = "Settings";
        static constexpr char onboardingTitle[] = "Welcome to Mirvale";
    };

    explicit AppDelegate(AppEnvironment environment, QObject *parent = nullptr);
    ~AppDelegate() override;

    // The start-up sequence; the tasks it starts run in later turns of the event loop.
    void applicationDidFinishLaunching();
    void setupFloatingWindow();
    // Shows or hides the floating window in a later turn of the event loop, never inside the caller.
    void toggleFloatingWindow();
    void performToggleFloatingWindow();
    void showSettings();
    void showSettingsWithTab(const QString &tab);
    void insertCommand(Command command);
    void setupNotifications();
    void showOnboarding();
    void refreshMenuBar();

    // Whether a window that draws toasts (the floating, settings or onboarding window) is shown.
    bool isShowingToasts() const;

    StatusItem *statusItem() const { return m_statusItem.get(); }
    QWidget *floatingWindow() const { return m_floatingWindow.get(); }
    QWidget *settingsWindow() const { return m_settingsWindow; }
    QWidget *onboardingWindow() const { return m_onboardingWindow; }

private:
    void presentWindow(QWidget *window, const QString &title, QSize size);

    AppEnvironment m_environment;
    std::unique_ptr<StatusItem> m_statusItem;
    std::unique_ptr<QWidget> m_floatingWindow;
    // Both delete themselves when closed, which clears these.
    QPointer<QWidget> m_settingsWindow;
    QPointer<QWidget> m_onboardingWindow;
    std::unique_ptr<LocalKeyMonitor> m_localKeyMonitor;
};
