/*
 * Keeps one hotkey combination in force and ties together the stored settings, the monitor's
 * permission answer and the monitor's key presses. Construction loads the combination before the
 * first permission check, since that check asks about the combination in force. From then on
 * m_isEnabled records whether the monitor is started, while m_lastPermissionStatus holds the last
 * answer so that a repeated one has no effect. A press is matched in handleKeyPress(),
 * deduplicated in triggerHotkey() and reaches the handler through a queued call.
 */
#include "GlobalHotkeyManager.h"

#include "common/ConsoleLog.h"
#include "common/LoggingCategories.h"
#include "common/SharedInstance.h"
#include "platform/hotkey/HotkeyEncoding.h"
#include "services/SettingsService.h"
#include "services/ToastManager.h"

#include <chrono>
#include <utility>

namespace {

void log(const char *message)
{
    ConsoleLog::line(lcGlobalHotkeyManager(), QString::fromLatin1(message));
}

} // namespace

double GlobalHotkeyManager::monotonicSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

GlobalHotkeyManager &GlobalHotkeyManager::shared()
{
    return SharedInstance<GlobalHotkeyManager>::current();
}

GlobalHotkeyManager::GlobalHotkeyManager(SettingsService &settings, ToastManager &toasts,
    std::unique_ptr<HotkeyMonitor> monitor, Clock clock, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_toasts(toasts)
    , m_monitor(std::move(monitor))
    , m_clock(std::move(clock))
{
    m_permissionPollingTimer.setInterval(permissionPollingInterval);
    connect(&m_permissionPollingTimer, &QTimer::timeout, this, &GlobalHotkeyManager::pollPermission);
    connect(m_monitor.get(), &HotkeyMonitor::keyPressed, this, &GlobalHotkeyManager::handleKeyPress);
    loadCustomHotkey();
    checkAndStartMonitoring();
}

GlobalHotkeyManager::~GlobalHotkeyManager()
{
    m_permissionPollingTimer.stop();
    stopMonitoring();
}

void GlobalHotkeyManager::setHotkeyHandler(std::function<void()> handler)
{
    m_onHotkeyPressed = std::move(handler);
}

void GlobalHotkeyManager::checkAndStartMonitoring()
{
    const bool trusted = checkAccessibilityPermissions();
    // The remembered status starts as false, so a refusal at construction returns here: nothing is
    // logged and there is nothing to stop.
    if (trusted == m_lastPermissionStatus)
        return;
    m_lastPermissionStatus = trusted;
    if (!trusted) {
        log("Keyboard access not granted");
        stopMonitoring();
        return;
    }
    log("Keyboard access granted");
    startMonitoring();
}

bool GlobalHotkeyManager::checkAccessibilityPermissions()
{
    // A started monitor is itself the proof of permission, so the desktop is not asked about a
    // combination this program already holds.
    if (m_isEnabled)
        return true;
    const HotkeyEncoding::Combination hotkey = hotkeyInForce();
    return m_monitor->isTrusted(hotkey.keyCode, hotkey.modifiers);
}

void GlobalHotkeyManager::requestAccessibilityPermissions()
{
    // There is no system prompt here: the user is told what to do instead.
    m_toasts.showWarning(m_monitor->accessHelp());
    m_permissionPollingTimer.start();
}

void GlobalHotkeyManager::pollPermission()
{
    // A recording owns the keys; the poll would grab the combination being pressed.
    if (m_suspended)
        return;
    const bool trusted = checkAccessibilityPermissions();
    if (trusted == m_lastPermissionStatus)
        return;
    m_lastPermissionStatus = trusted;
    // A change to refused only updates the remembered status, so that a later grant counts as a
    // change again; the timer keeps running.
    if (!trusted)
        return;
    log("Keyboard access has been granted!");
    m_permissionPollingTimer.stop();
    if (startMonitoring())
        m_toasts.showSuccess(QString::fromLatin1(Texts::accessGranted), ToastManager::successDuration);
}

bool GlobalHotkeyManager::startMonitoring()
{
    if (m_isEnabled)
        return true;
    const HotkeyEncoding::Combination hotkey = hotkeyInForce();
    if (!m_monitor->start(hotkey.keyCode, hotkey.modifiers)) {
        // Another program took the combination since the check: the hotkey is not ours.
        log("Failed to grab the hotkey");
        log("Keyboard access not granted");
        // Reset so that the next check that finds the combination available counts as a change and
        // tries to start again.
        m_lastPermissionStatus = false;
        return false;
    }
    log("Global key monitoring started (keyDown)");
    m_isEnabled = true;
    return true;
}

void GlobalHotkeyManager::stopMonitoring()
{
    // Lets callers stop without knowing the state: the monitor gets stop() only after a start()
    // that succeeded.
    if (!m_isEnabled)
        return;
    m_monitor->stop();
    m_isEnabled = false;
    log("Global hotkey monitoring stopped");
}

void GlobalHotkeyManager::handleKeyPress(int keyCode, quint64 modifiers)
{
    // The fields may hold raw values such as 0; matches() resolves them to the combination in
    // force before it compares.
    if (!HotkeyEncoding::matches(keyCode, modifiers, m_customKeyCode, m_customModifiers))
        return;
    log("Hotkey detected");
    triggerHotkey();
}

void GlobalHotkeyManager::triggerHotkey()
{
    const double now = m_clock();
    // After a trigger at 5.00 seconds a press at 5.08 is dropped, as 0.08 is within 0.1, and one
    // at 5.20 passes. A dropped press leaves m_lastTriggerTime alone, so the interval runs from
    // the last accepted press.
    if (now - m_lastTriggerTime <= deduplicationInterval)
        return;
    m_lastTriggerTime = now;
    // Queued so that the handler does not run inside the monitor's signal. The handler is looked
    // up on delivery, so one set in between is the one called, and destroying this object discards
    // the pending call.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_onHotkeyPressed)
                m_onHotkeyPressed();
        },
        Qt::QueuedConnection);
}

void GlobalHotkeyManager::loadCustomHotkey()
{
    const int keyCode = HotkeyEncoding::effectiveKeyCode(m_settings.globalHotkeyCode());
    const quint64 modifiers = HotkeyEncoding::effectiveModifiers(m_settings.globalHotkeyModifiers());
    ConsoleLog::line(lcGlobalHotkeyManager(),
        QStringLiteral("Loaded settings - keyCode: %1, modifiers: %2").arg(keyCode).arg(modifiers));
    useHotkey(keyCode, modifiers);
}

void GlobalHotkeyManager::useHotkey(int keyCode, quint64 modifiers)
{
    // The stored values stay as they are: only a new recording replaces them.
    const HotkeyEncoding::Combination stored {
        HotkeyEncoding::effectiveKeyCode(keyCode), HotkeyEncoding::effectiveModifiers(modifiers)};
    // Defaults are filled in first, so unset values (0, 0) are not reported as lacking a modifier.
    // The monitor is asked last, because a code can be in the key table and still have no key on
    // this keyboard.
    HotkeyEncoding::Problem problem = HotkeyEncoding::problemOf(stored.keyCode, stored.modifiers);
    if (problem == HotkeyEncoding::Problem::none && !m_monitor->hasKey(stored.keyCode))
        problem = HotkeyEncoding::Problem::noKey;
    m_customKeyCode = keyCode;
    m_customModifiers = modifiers;
    m_storedHotkeyProblem.clear();
    if (problem == HotkeyEncoding::Problem::none)
        return;
    // The default replaces both halves, even if only one has a problem. The message takes its code
    // from the local copy, since the field is already overwritten.
    m_customKeyCode = HotkeyEncoding::defaultKeyCode;
    m_customModifiers = HotkeyEncoding::defaultModifiers;
    m_storedHotkeyProblem = problem == HotkeyEncoding::Problem::noModifier
        ? QString::fromLatin1(Texts::noModifier)
        : QString::fromLatin1(Texts::noKey).arg(stored.keyCode);
    ConsoleLog::line(lcGlobalHotkeyManager(), m_storedHotkeyProblem);
}

HotkeyEncoding::Combination GlobalHotkeyManager::hotkeyInForce() const
{
    return HotkeyEncoding::inForce(m_customKeyCode, m_customModifiers);
}

void GlobalHotkeyManager::suspendMonitoring()
{
    // A second call must not reach the lines below: monitoring is off by then, and
    // m_resumeAfterSuspension would forget that it had been running.
    if (m_suspended)
        return;
    m_suspended = true;
    m_resumeAfterSuspension = m_isEnabled;
    stopMonitoring();
}

void GlobalHotkeyManager::resumeMonitoring()
{
    if (!std::exchange(m_suspended, false))
        return;
    if (m_resumeAfterSuspension)
        startMonitoring();
}

void GlobalHotkeyManager::updateHotkey(int keyCode, quint64 modifiers)
{
    useHotkey(keyCode, modifiers);
    m_settings.setGlobalHotkeyCode(keyCode);
    m_settings.setGlobalHotkeyModifiers(modifiers);
    // Standing left of &&, the exchange clears the flag even when monitoring was off before the
    // suspension, so a resumeMonitoring() that follows does nothing.
    const bool resumes = std::exchange(m_suspended, false) && m_resumeAfterSuspension;
    if (m_isEnabled || resumes) {
        // startMonitoring() returns early while m_isEnabled is set, so without the stop the
        // monitor would go on watching the old combination.
        stopMonitoring();
        if (!startMonitoring())
            m_toasts.showWarning(m_monitor->accessHelp());
    } else {
        // Here the desktop allows or refuses one combination, not the program: a new one
        // may be free where the old one was taken.
        checkAndStartMonitoring();
    }
    QMetaObject::invokeMethod(this, &GlobalHotkeyManager::hotkeyChanged, Qt::QueuedConnection);
}
