#pragma once
// The key monitor of a recording: sees the key events of every window of the application
// before they are delivered, and lets go of the global hotkey meanwhile, so that pressing
// the current combination is recorded instead of toggling the floating window. Tab and
// Escape, modifier changes and key releases go on to their window; every other key press is
// reported and ends here. Destroying it ends the recording's hold on the keyboard.
#include <QObject>
#include <functional>

class GlobalHotkeyManager;
class QKeyEvent;

class ShortcutCapture : public QObject {
    Q_OBJECT
public:
    struct Handlers {
        // The modifier bits held now (stored encoding).
        std::function<void(quint64 modifiers)> modifiersChanged;
        // A key went down: its macOS key code (0 when it has none) and the modifiers held.
        std::function<void(int keyCode, quint64 modifiers)> keyDown;
    };

    ShortcutCapture(GlobalHotkeyManager &hotkeys, Handlers handlers, QObject *parent = nullptr);
    ~ShortcutCapture() override;

    // The stored key code of a pressed key: the keypad's keys have codes of their own.
    static int macKeyCodeOf(const QKeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    GlobalHotkeyManager &m_hotkeys;
    Handlers m_handlers;
};
