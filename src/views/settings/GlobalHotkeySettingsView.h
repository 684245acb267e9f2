#pragma once
// The settings screen of the global hotkey: the recorder with the hotkey's key caps, whether
// the hotkey is active (held by this desktop for Mirvale) and why not, a way to try again,
// and what the user can do. It checks the state every 2 seconds while it is shown.
#include "views/settings/SettingsCardScreen.h"

#include <QTimer>
#include <chrono>

class CustomAccentButton;
class GlobalHotkeyManager;
class KeyEventHandler;
class NotificationHub;
class RoundedPanel;
class SettingsService;
class ShortcutRecorderView;
class StatusDot;
class TextView;

class GlobalHotkeySettingsView : public SettingsCardScreen {
    Q_OBJECT
public:
    struct Texts {
        static constexpr char title[] = "Global Hotkey";
        static constexpr char keyboardShortcut[] = "Keyboard Shortcut";
        static constexpr char status[] = "Status";
        static constexpr char active[] = "Active";
        static constexpr char tryAgain[] = "Try Again";
        static constexpr char instructionsHeading[] = "To enable the global hotkey:";
        static constexpr char instructionOne[] = "1. Record a different combination with Record Shortcut above";
        static constexpr char instructionTwo[]
            = "2. Or bind the command \"mirvale --toggle\" to a key in your desktop's keyboard settings";
        static constexpr char instructionThree[] = "3. Press Try Again: the hotkey works without a restart.";
    };
    static constexpr std::chrono::milliseconds checkInterval {2000};

    GlobalHotkeySettingsView(GlobalHotkeyManager &hotkeys, SettingsService &settings, NotificationHub &notifications,
        QWidget *parent = nullptr);

    bool hasAccessibilityPermission() const { return m_hasAccessibilityPermission; }
    ShortcutRecorderView *recorder() const { return m_recorder; }
    KeyEventHandler *keyEventHandler() const { return m_keyEventHandler; }
    QString statusText() const;
    QColor statusColour() const;
    bool showsTryAgain() const;
    bool showsInstructions() const;
    // Why the stored hotkey is not the one in force; empty while it is.
    QString storedHotkeyNote() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void checkAccessibilityPermission();
    void loadCustomHotkey();
    void showPermission();

    GlobalHotkeyManager &m_hotkeys;
    SettingsService &m_settings;
    bool m_hasAccessibilityPermission = false;
    QTimer m_checkTimer;

    ShortcutRecorderView *m_recorder;
    StatusDot *m_statusDot;
    TextView *m_statusText;
    CustomAccentButton *m_tryAgainButton;
    RoundedPanel *m_instructions;
    TextView *m_storedHotkeyNote;
    KeyEventHandler *m_keyEventHandler;
};
