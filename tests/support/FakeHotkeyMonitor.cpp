/*
 * Answers from public fields that a test sets and notes start and stop calls there, without
 * watching real keys.
 */
#include "FakeHotkeyMonitor.h"

bool FakeHotkeyMonitor::isTrusted(int, quint64)
{
    return trusted;
}

bool FakeHotkeyMonitor::start(int keyCode, quint64 modifiers)
{
    if (refuseStart)
        return false;
    // A refused start leaves no entry, so the list holds just the starts that succeeded.
    starts.append({keyCode, modifiers});
    return true;
}

void FakeHotkeyMonitor::stop()
{
    ++stops;
}

QString FakeHotkeyMonitor::accessHelp() const
{
    return QStringLiteral("Free the keys.");
}

QString FakeHotkeyMonitor::inactiveReason() const
{
    return QStringLiteral("Not active: keys taken");
}

void FakeHotkeyMonitor::press(int keyCode, quint64 modifiers)
{
    // Goes out whether or not this combination was started.
    Q_EMIT keyPressed(keyCode, modifiers);
}
