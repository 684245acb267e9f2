#pragma once
// The row that shows the global hotkey as key caps and records a new one: "Record Shortcut"
// starts a recording, the next key press with its modifiers is captured, and "Save" makes
// it the hotkey of the whole application (stored, applied to the hotkey manager and
// announced as "GlobalHotkeyChanged"). Key codes and bits are the stored hotkey encoding.
#include <QWidget>
#include <memory>

class GlobalHotkeyManager;
class KeyboardShortcutView;
class NotificationHub;
class RoundedPanel;
class SecondaryButton;
class CustomAccentButton;
class SettingsService;
class ShortcutCapture;
class TextView;

class ShortcutRecorderView : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        static constexpr char recordShortcut[] = "Record Shortcut";
        static constexpr char cancel[] = "Cancel";
        static constexpr char save[] = "Save";
        static constexpr char pressNewShortcut[] = "Press new shortcut...";
    };
    static constexpr int displayMinimumWidth = 200;
    static constexpr int padding = 16;
    static constexpr int radius = 8;
    static constexpr qreal recordingStrokeWidth = 2;

    ShortcutRecorderView(GlobalHotkeyManager &hotkeys, SettingsService &settings, NotificationHub &notifications,
        QWidget *parent = nullptr);
    ~ShortcutRecorderView() override;

    // The hotkey shown while idle; the caller's values until a recording is saved.
    int keyCode() const { return m_keyCode; }
    quint64 modifierFlags() const { return m_modifierFlags; }
    void setHotkey(int keyCode, quint64 modifierFlags);

    bool isRecording() const { return m_capture != nullptr; }
    int recordedKeyCode() const { return m_recordedKeyCode; }
    quint64 recordedModifiers() const { return m_recordedModifiers; }
    // The caps on display; empty while "Press new shortcut..." is shown.
    QStringList displayedKeys() const;
    bool canSave() const { return m_recordedKeyCode != 0 && m_recordedModifiers != 0; }

    void startRecording();
    void cancelRecording();
    void saveShortcut();

Q_SIGNALS:
    // After a save has been stored and applied.
    void hotkeySaved(int keyCode, quint64 modifierFlags);
    void recordingEnded();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void discardRecording();
    void stopCapture();
    void refresh();

    GlobalHotkeyManager &m_hotkeys;
    SettingsService &m_settings;
    NotificationHub &m_notifications;
    int m_keyCode = 0;
    quint64 m_modifierFlags = 0;
    int m_recordedKeyCode = 0;
    quint64 m_recordedModifiers = 0;
    int m_previousKeyCode = 0;
    quint64 m_previousModifiers = 0;
    std::unique_ptr<ShortcutCapture> m_capture;

    RoundedPanel *m_row;
    KeyboardShortcutView *m_keys;
    TextView *m_prompt;
    SecondaryButton *m_recordButton;
    SecondaryButton *m_cancelButton;
    CustomAccentButton *m_saveButton;
};
