#include "MirvaleApp.h"

#include "app/TerminationSignals.h"
#include "common/ConsoleLog.h"
#include "common/LoggingCategories.h"
#include "platform/UrlOpener.h"
#include "platform/instance/SingleInstance.h"

#include <QApplication>
#include <QThreadPool>
#include <cstdio>
#include <cstdlib>

namespace {

// How often a wait for the tasks stops to serve the calls they make to the GUI thread.
constexpr int servePeriodMs = 10;

// A plain start while Mirvale runs shows or hides its window, like --toggle.
QList<SingleInstance::Request> requestsOf(const CommandLineOptions &options)
{
    QList<SingleInstance::Request> requests;
    if (options.toggle || !options.settings)
        requests << SingleInstance::Request::toggle;
    if (options.settings)
        requests << SingleInstance::Request::settings;
    return requests;
}

} // namespace

MirvaleApp::MirvaleApp()
    : m_templateSync(*m_settings)
    , m_index(TagIndexService::defaultDatabasePath())
    , m_vault(*m_settings, *m_toasts, *m_templateSync, *m_index, &UrlOpener::open)
    , m_vaultFollower(*m_settings, *m_index)
    , m_commandService(*m_settings, *m_templateSync, *m_vault, *m_toasts)
    , m_hotkeys(*m_settings, *m_toasts, HotkeyMonitor::create())
    , m_launchAtLogin(LoginItem::createForThisSystem())
    , m_updates(*m_toasts)
    , m_appDelegate(AppEnvironment::shared())
    , m_desktopNotifier(DesktopNotifier::createForThisSystem())
    , m_toastRouter(*m_toasts, *m_desktopNotifier, [this] { return m_appDelegate.isShowingToasts(); })
{
}

void MirvaleApp::start()
{
    m_appDelegate.applicationDidFinishLaunching();
}

bool MirvaleApp::finishTasks(QDeadlineTimer deadline)
{
    // A search waits on calls to the index and on the results of its workers, both delivered
    // on this thread as queued calls; every object they go to still lives here.
    QThreadPool *pool = QThreadPool::globalInstance();
    while (!pool->waitForDone(servePeriodMs) || m_vault->hasRunningSearches()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    return true;
}

std::optional<int> MirvaleApp::claimInstance(SingleInstance &instance, const CommandLineOptions &options)
{
    switch (instance.claim(requestsOf(options))) {
    case SingleInstance::Role::secondary:
        return 0;
    case SingleInstance::Role::unreachable:
        std::fputs("Mirvale is already running but does not answer.\n", stderr);
        return 1;
    case SingleInstance::Role::primary:
        return std::nullopt;
    }
    return 1;
}

int MirvaleApp::run(const CommandLineOptions &options, SingleInstance &instance)
{
    instance.listen();
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, qApp, &QCoreApplication::quit);

    MirvaleApp app;
    app.start();
    AppDelegate &delegate = app.appDelegate();
    QObject::connect(&instance, &SingleInstance::toggleRequested, &delegate, &AppDelegate::toggleFloatingWindow);
    QObject::connect(&instance, &SingleInstance::settingsRequested, &delegate, &AppDelegate::showSettings);
    if (options.toggle)
        delegate.toggleFloatingWindow();
    if (options.settings)
        delegate.showSettings();
    const int exitCode = QApplication::exec();
    if (!app.finishTasks(QDeadlineTimer(taskWait))) {
        // A task still holds the services: they stay, and the process ends around them.
        ConsoleLog::line(lcMirvaleApp(), QStringLiteral("Quitting with a task still running"));
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
    return exitCode;
}
