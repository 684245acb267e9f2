#pragma once
// The desktop's side of the global hotkey: watches one key combination system-wide and
// reports its presses. One implementation per desktop; create() picks the one that fits the
// running platform, with a plain one that is never available where none fits.
#include "platform/hotkey/MacKeyCodes.h"

#include <QObject>
#include <QString>
#include <memory>

class HotkeyMonitor : public QObject {
    Q_OBJECT
public:
    static std::unique_ptr<HotkeyMonitor> create();

    using QObject::QObject;

    // Whether the desktop lets this program watch the combination (macOS calls this the
    // accessibility trust); asks nothing of the user.
    virtual bool isTrusted(int keyCode, quint64 modifiers) = 0;
    // Starts watching; false when the desktop refused, in which case nothing is installed.
    virtual bool start(int keyCode, quint64 modifiers) = 0;
    virtual void stop() = 0;
    // Whether the desktop holds the started combination for this program; a desktop that
    // confirms it later says so only then.
    virtual bool isBound() const { return true; }
    // Whether the keyboard has the key of this stored key code.
    virtual bool hasKey(int keyCode) const { return MacKeyCodes::keysymOf(keyCode).has_value(); }
    // What the user can do while the hotkey is not available.
    virtual QString accessHelp() const = 0;
    // Why the hotkey is not active, in a few words for the hotkey screen's status row.
    virtual QString inactiveReason() const = 0;

Q_SIGNALS:
    // A press of the watched key, with the modifiers held (stored encoding). Auto-repeat of
    // a held key is not reported again.
    void keyPressed(int keyCode, quint64 modifiers);
};
