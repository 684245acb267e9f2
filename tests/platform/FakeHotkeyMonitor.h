#pragma once
// A hotkey monitor that a test drives: it says whether the desktop allows the combination,
// records what it was asked to watch, and reports presses on request.
#include "platform/HotkeyMonitor.h"

#include <QList>
#include <utility>

class FakeHotkeyMonitor : public HotkeyMonitor {
    Q_OBJECT
public:
    bool trusted = false;
    bool refuseStart = false;
    QList<std::pair<int, quint64>> starts;
    int stops = 0;

    bool isTrusted(int, quint64) override { return trusted; }
    bool start(int keyCode, quint64 modifiers) override
    {
        if (refuseStart)
            return false;
        starts.append({keyCode, modifiers});
        return true;
    }
    void stop() override { ++stops; }
    QString accessHelp() const override { return QStringLiteral("Free the keys."); }

    void press(int keyCode, quint64 modifiers) { Q_EMIT keyPressed(keyCode, modifiers); }
};
