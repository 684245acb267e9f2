/*
 * Translates Qt key presses into the stored key encoding and decides which of them the application
 * keeps. eventFilter() passes over what cannot match, converts the key and its modifiers, and
 * hands them to handleKeyDown(), whose true result makes Qt stop delivering the event. The hotkey
 * is read from the settings on each press, so a changed one applies at once. The handlers are
 * called without a check, so all three must be set.
 */
#include "LocalKeyMonitor.h"

#include "platform/hotkey/HotkeyEncoding.h"
#include "platform/hotkey/MacKeyCodes.h"
#include "services/SettingsService.h"

#include <QKeyEvent>
#include <QWidget>

namespace {

// The top-row digits 1, 2 and 3.
constexpr int digitOneKeyCode = 18;
constexpr int digitTwoKeyCode = 19;
constexpr int digitThreeKeyCode = 20;

} // namespace

LocalKeyMonitor::LocalKeyMonitor(SettingsService &settings, Handlers handlers, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_handlers(std::move(handlers))
{
}

bool LocalKeyMonitor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    // The keypad's keys have key codes of their own, none of which is watched here.
    if (keyEvent->modifiers() & Qt::KeypadModifier)
        return false;
    const std::optional<int> keyCode = MacKeyCodes::macKeyCodeOfQtKey(keyEvent->key());
    if (!keyCode)
        return false;
    return handleKeyDown(*keyCode, HotkeyEncoding::fromQtModifiers(keyEvent->modifiers()), keyEvent->isAutoRepeat());
}

bool LocalKeyMonitor::floatingWindowIsKey() const
{
    // The handler may answer null; then Escape and the digits are not consumed here.
    const QWidget *window = m_handlers.floatingWindow();
    return window && window->isActiveWindow();
}

bool LocalKeyMonitor::handleKeyDown(int keyCode, quint64 modifiers, bool isAutoRepeat)
{
    // Escape is compared by key code alone, so it counts with modifiers held too, but only while
    // the floating window is active. The hotkey has no such condition.
    const bool togglesWindow = (keyCode == escapeKeyCode && floatingWindowIsKey())
        || HotkeyEncoding::matches(
            keyCode, modifiers, m_settings.globalHotkeyCode(), m_settings.globalHotkeyModifiers());
    if (togglesWindow) {
        if (!isAutoRepeat)
            m_handlers.toggle();
        return true;
    }
    // One or two of these beside command still let a digit through; only all three together rule
    // it out. Key code 18 with command and shift inserts newNote; with command, shift, control and
    // option it goes on to the window.
    constexpr quint64 threeOthers = HotkeyEncoding::shift | HotkeyEncoding::control | HotkeyEncoding::option;
    if ((modifiers & HotkeyEncoding::command) && (modifiers & threeOthers) != threeOthers && floatingWindowIsKey()) {
        switch (keyCode) {
        case digitOneKeyCode:
            m_handlers.insertCommand(Command::newNote);
            return true;
        case digitTwoKeyCode:
            m_handlers.insertCommand(Command::searchNotes);
            return true;
        case digitThreeKeyCode:
            m_handlers.insertCommand(Command::recentNotes);
            return true;
        default:
            return false;
        }
    }
    return false;
}
