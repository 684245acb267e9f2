/*
 * Carries the program from launch to its windows: the hotkey, a click on the status item, its menu
 * and the key monitor all lead to one queued toggle of the floating window. Start-up reads the
 * settings, connects the hotkey manager, then creates the status item, the menu and the floating
 * window in that order. Index building and warning toasts are queued, so they run once the event
 * loop turns and not during the launch sequence. Settings and onboarding windows share one
 * presentation step and delete themselves on closing.
 */
#include "AppDelegate.h"

#include "app/LocalKeyMonitor.h"
#include "app/StatusItem.h"
#include "app/StatusMenu.h"
#include "common/ConsoleLog.h"
#include "common/LoggingCategories.h"
#include "platform/hotkey/GlobalHotkeyManager.h"
#include "platform/hotkey/HotkeyEncoding.h"
#include "platform/update/UpdateManager.h"
#include "services/NotificationHub.h"
#include "services/SettingsService.h"
#include "services/ToastManager.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QWidget>

namespace {

// The screen the user is looking at: the one under the pointer, else the primary one.
QScreen *currentScreen()
{
    if (QScreen *screen = QGuiApplication::screenAt(QCursor::pos()))
        return screen;
    return QGuiApplication::primaryScreen();
}

// The size comes from the caller, so the result does not depend on a layout that is still pending.
// An 860 x 600 window on a 1920 x 1080 area starting at 0, 0 goes to 530, 240. Adding the area's
// own x and y keeps it on the right monitor when several are joined. With no screen at all the
// window stays where it is.
void centreOnCurrentScreen(QWidget *window, QSize size)
{
    if (const QScreen *screen = currentScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    }
}

// For a window that is already open show() changes nothing; raise() lifts it above the others and
// activateWindow() asks for the keyboard focus.
void bringForward(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

AppDelegate::AppDelegate(AppEnvironment environment, QObject *parent)
    : QObject(parent)
    , m_environment(std::move(environment))
{
}

AppDelegate::~AppDelegate()
{
    // The filter's handlers call back into this object, so it is detached while all the members
    // still exist.
    if (m_localKeyMonitor)
        qApp->removeEventFilter(m_localKeyMonitor.get());
    // A window that has already been closed and deleted has cleared its QPointer, and deleting
    // null does nothing.
    delete m_settingsWindow;
    delete m_onboardingWindow;
}

void AppDelegate::applicationDidFinishLaunching()
{
    // No taskbar entry and no main window: the floating window is a tool window (below) and
    // the status item is the application's only permanent presence.
    // Said once: an unreadable settings file otherwise looks like a first run.
    const QString storeProblem = m_environment.settings.storeProblem();
    if (!storeProblem.isEmpty()) {
        ConsoleLog::line(lcAppDelegate(), storeProblem);
        QMetaObject::invokeMethod(
            this,
            [this, storeProblem] {
                m_environment.toasts.show(Toast(storeProblem, ToastType::warning, ToastManager::errorDuration));
            },
            Qt::QueuedConnection);
    }
    if (!m_environment.settings.onboardingCompleted())
        showOnboarding();

    GlobalHotkeyManager &hotkeys = m_environment.hotkeyManager();
    // The manager keeps this handler without tying it to the delegate's lifetime, as a connection
    // would; the QPointer turns a late key press into a no-op.
    hotkeys.setHotkeyHandler([delegate = QPointer<AppDelegate>(this)] {
        if (delegate)
            delegate->toggleFloatingWindow();
    });
    // A unique connection needs a member function pointer; a lambda here could not be recognised
    // as a duplicate.
    connect(&hotkeys, &GlobalHotkeyManager::hotkeyChanged, this, &AppDelegate::refreshMenuBar, Qt::UniqueConnection);

    m_environment.startTemplateSync();

    const std::optional<QString> vaultPath = m_environment.settings.obsidianFolderPath();
    if (vaultPath && !vaultPath->isEmpty()) {
        // The path is copied into the lambda, since the local optional is gone by the time the
        // call runs.
        QMetaObject::invokeMethod(
            this, [this, path = *vaultPath] { m_environment.buildIndex(path); }, Qt::QueuedConnection);
    }

    // Missing keyboard access is reported but does not stop the start-up: the status item and the
    // window still follow.
    if (!hotkeys.checkAccessibilityPermissions()) {
        ConsoleLog::line(lcAppDelegate(), hotkeys.accessHelp());
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_environment.toasts.show(Toast(QString::fromLatin1(Texts::keyboardAccessMissing), ToastType::warning,
                    ToastManager::warningDuration));
            },
            Qt::QueuedConnection);
    }

    // Has to exist before refreshMenuBar(), which sets the menu on it without a null check.
    m_statusItem = std::make_unique<StatusItem>(m_environment.systemTrayAvailable);
    connect(m_statusItem.get(), &StatusItem::clicked, this, &AppDelegate::toggleFloatingWindow);
    setupNotifications();
    refreshMenuBar();
    setupFloatingWindow();
}

void AppDelegate::setupNotifications()
{
    // Queued, so the menu is replaced only after the code that posted the change has returned.
    connect(&m_environment.notifications, &NotificationHub::globalHotkeyChanged, this, &AppDelegate::refreshMenuBar,
        Qt::QueuedConnection);
}

void AppDelegate::refreshMenuBar()
{
    // Debug lines: the menu is rebuilt on every hotkey and update change.
    ConsoleLog::debugLine(lcAppDelegate(), QStringLiteral("refreshMenuBar() called"));
    const int keyCode = m_environment.settings.globalHotkeyCode();
    const quint64 modifiers = m_environment.settings.globalHotkeyModifiers();
    // A stored combination that cannot be used is not offered: Ctrl+Alt+B serves in its place.
    const HotkeyEncoding::Combination hotkey = HotkeyEncoding::inForce(keyCode, modifiers);
    ConsoleLog::debugLine(lcAppDelegate(),
        QStringLiteral("Current hotkey settings - keyCode: %1, modifiers: %2").arg(keyCode).arg(modifiers));

    UpdateManager &updates = m_environment.updateManager();
    // This runs on every refresh; the unique flag keeps one connection, where plain ones would
    // pile up and multiply the rebuilds.
    connect(&updates, &UpdateManager::updateStateChanged, this, &AppDelegate::refreshMenuBar, Qt::UniqueConnection);
    // The actions are matched by position, so their order must follow the fields of
    // StatusMenu::Actions. The update manager is captured by reference and has to outlive the
    // menu.
    StatusMenu::Actions actions {
        [this] { toggleFloatingWindow(); },
        [this] { showSettings(); },
        [] { QCoreApplication::quit(); },
        [&updates](QMenu *menu) { return updates.createUpdateMenuItem(menu); },
    };
    m_statusItem->setMenu(StatusMenu::build(hotkey.keyCode, hotkey.modifiers, actions));
}

void AppDelegate::setupFloatingWindow()
{
    // Ownership passes to the delegate here. The window is still hidden, so changing its flags
    // below cannot make a visible window vanish.
    m_floatingWindow.reset(m_environment.windows.floatingWindow());
    // Out of the taskbar, like every window of an application that lives in the panel.
    m_floatingWindow->setWindowFlag(Qt::Tool);
    m_floatingWindow->resize(floatingWindowSize);
    centreOnCurrentScreen(m_floatingWindow.get(), floatingWindowSize);

    m_localKeyMonitor = std::make_unique<LocalKeyMonitor>(m_environment.settings,
        LocalKeyMonitor::Handlers {
            [this] { return m_floatingWindow.get(); },
            [this] { toggleFloatingWindow(); },
            [this](Command command) { insertCommand(command); },
        });
    // Installed on the application object, the filter sees the events of every widget in the GUI
    // thread, not just those of the floating window.
    qApp->installEventFilter(m_localKeyMonitor.get());
}

void AppDelegate::toggleFloatingWindow()
{
    // Calls are not merged: two toggles in the same turn of the event loop show a hidden window
    // and then hide it again.
    QMetaObject::invokeMethod(this, &AppDelegate::performToggleFloatingWindow, Qt::QueuedConnection);
}

void AppDelegate::performToggleFloatingWindow()
{
    // A toggle that runs before setupFloatingWindow() does nothing.
    if (!m_floatingWindow)
        return;
    // Visible here means not hidden: a window covered by others still counts, so the toggle hides
    // it rather than raising it.
    if (m_floatingWindow->isVisible()) {
        m_floatingWindow->hide();
        return;
    }
    // Always back in the middle of the screen, wherever the user dragged it last time.
    centreOnCurrentScreen(m_floatingWindow.get(), floatingWindowSize);
    bringForward(m_floatingWindow.get());
}

void AppDelegate::showSettings()
{
    showSettingsWithTab(QString::fromLatin1(defaultSettingsTab));
}

void AppDelegate::showSettingsWithTab(const QString &tab)
{
    // An open settings window comes forward as it stands; the requested tab is used only when a
    // new view is made.
    if (m_settingsWindow && m_settingsWindow->isVisible()) {
        bringForward(m_settingsWindow);
        return;
    }
    QWidget *view = m_environment.windows.settingsView(tab);
    if (!view)
        return;
    // Closing deletes a window in a later turn of the event loop, so a closed one may still be
    // held here. It is dropped only after the factory has delivered a replacement; a null view
    // leaves everything as it was.
    delete m_settingsWindow;
    m_settingsWindow = view;
    presentWindow(view, QString::fromLatin1(Texts::settingsTitle), settingsWindowSize);
}

void AppDelegate::showOnboarding()
{
    QWidget *view = m_environment.windows.onboardingView();
    if (!view)
        return;
    m_onboardingWindow = view;
    view->setFixedSize(onboardingWindowSize);
    presentWindow(view, QString::fromLatin1(Texts::onboardingTitle), onboardingWindowSize);
}

void AppDelegate::presentWindow(QWidget *window, const QString &title, QSize size)
{
    // Titled and closable only: no minimise or maximise button.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing thus clears the QPointer that holds the window, and the next request builds a fresh
    // one.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    window->resize(size);
    centreOnCurrentScreen(window, size);
    bringForward(window);
}

bool AppDelegate::isShowingToasts() const
{
    return (m_floatingWindow && m_floatingWindow->isVisible()) || (m_settingsWindow && m_settingsWindow->isVisible())
        || (m_onboardingWindow && m_onboardingWindow->isVisible());
}

void AppDelegate::insertCommand(Command command)
{
    // The command leaves through the hub; the delegate does not touch the floating window's
    // contents itself.
    m_environment.notifications.postInsertCommand(command);
}
