#pragma once
// A hotkey monitor that a test drives: it says whether the desktop allows the combination,
// records what it was asked to watch, and reports presses on request.
#include "platform/hotkey/HotkeyMonitor.h"

#include <QList>
#include <utility>

class FakeHotkeyMonitor : public HotkeyMonitor {
    Q_OBJECT
public:
    bool trusted = false;
    bool refuseStart = false;
    QList<std::pair<int, quint64>> starts;
    int stops = 0;

    bool isTrusted(int keyCode, quint64 modifiers) override;
    bool start(int keyCode, quint64 modifiers) override;
    void stop() override;
    QString accessHelp() const override;
    QString inactiveReason() const override;

    void press(int keyCode, quint64 modifiers);
};
