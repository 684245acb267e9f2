#pragma once
// The hotkey where the desktop offers no way to watch keys: never available, and says what
// the user can do instead.
#include "platform/hotkey/HotkeyMonitor.h"

class UnavailableHotkeyMonitor : public HotkeyMonitor {
    Q_OBJECT
public:
    static constexpr char helpText[] = "This desktop offers no global shortcuts to other programs. Bind the "
                                       "command \"mirvale --toggle\" to a key in your desktop's keyboard settings.";

    static constexpr char reasonText[] = "Not active: this desktop has no global shortcuts";

    using HotkeyMonitor::HotkeyMonitor;

    bool isTrusted(int, quint64) override { return false; }
    bool start(int, quint64) override { return false; }
    void stop() override { }
    QString accessHelp() const override { return QString::fromLatin1(helpText); }
    QString inactiveReason() const override { return QString::fromLatin1(reasonText); }
};
