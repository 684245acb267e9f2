/*
 * Switches between an idle display of the current hotkey and a recording, which lasts exactly as
 * long as m_capture exists. The capture's callbacks write the recorded pair of key code and
 * modifiers, and the current pair stays untouched until saveShortcut() copies the recording over
 * it. Cancelling or hiding the row ends the recording through discardRecording(). Each path
 * changes the state first and then calls refresh(), which derives the whole look from it.
 */
#include "views/settings/ShortcutRecorderView.h"

#include "common/ConsoleLog.h"
#include "common/LoggingCategories.h"
#include "platform/hotkey/GlobalHotkeyManager.h"
#include "services/NotificationHub.h"
#include "services/SettingsService.h"
#include "views/controls/CustomAccentButton.h"
#include "views/controls/KeyboardShortcutView.h"
#include "views/controls/SecondaryButton.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"
#include "views/settings/HotkeyKeyCaps.h"
#include "views/settings/RoundedPanel.h"
#include "views/settings/ShortcutCapture.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTimer>

namespace {

} // namespace

ShortcutRecorderView::ShortcutRecorderView(
    GlobalHotkeyManager &hotkeys, SettingsService &settings, NotificationHub &notifications, QWidget *parent)
    : QWidget(parent)
    , m_hotkeys(hotkeys)
    , m_settings(settings)
    , m_notifications(notifications)
    , m_row(new RoundedPanel(
          radius, [](const QWidget *) { return Theme::gray(0.1); }, this))
    , m_keys(new KeyboardShortcutView({}))
    , m_prompt(new TextView(QString::fromLatin1(Texts::pressNewShortcut)))
    , m_recordButton(new SecondaryButton(QString::fromLatin1(Texts::recordShortcut), ButtonSize::small))
    , m_cancelButton(new SecondaryButton(QString::fromLatin1(Texts::cancel), ButtonSize::small))
    , m_saveButton(new CustomAccentButton(QString::fromLatin1(Texts::save), ButtonSize::small))
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_row);

    m_prompt->setFont(Theme::font(Theme::TextStyle::body));
    m_prompt->setTone(TextView::Tone::secondary);
    auto *display = new QWidget;
    display->setMinimumWidth(displayMinimumWidth);
    auto *displayRow = new QHBoxLayout(display);
    displayRow->setContentsMargins(0, 0, 0, 0);
    displayRow->addWidget(m_keys);
    displayRow->addWidget(m_prompt);
    displayRow->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_recordButton);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_saveButton);

    auto *row = new QHBoxLayout(m_row);
    row->setContentsMargins(padding, padding, padding, padding);
    row->addWidget(display);
    row->addStretch();
    row->addLayout(buttons);

    connect(m_recordButton, &SecondaryButton::clicked, this, &ShortcutRecorderView::startRecording);
    connect(m_cancelButton, &SecondaryButton::clicked, this, &ShortcutRecorderView::cancelRecording);
    connect(m_saveButton, &CustomAccentButton::clicked, this, &ShortcutRecorderView::saveShortcut);
    // Without this first call the controls of both states would show together.
    refresh();
}

// Defined here because the unique_ptr needs the full ShortcutCapture type to delete it, and the
// header only declares that class. Destroying the view in mid-recording also destroys the capture,
// which gives the hotkey back.
ShortcutRecorderView::~ShortcutRecorderView() = default;

void ShortcutRecorderView::setHotkey(int keyCode, quint64 modifierFlags)
{
    m_keyCode = keyCode;
    m_modifierFlags = modifierFlags;
    refresh();
}

QStringList ShortcutRecorderView::displayedKeys() const
{
    // isHidden() tells whether the caps were hidden explicitly. isVisible() would also be false
    // while the window itself is not shown, and the answer would then be wrongly empty.
    return m_keys->isHidden() ? QStringList() : m_keys->keys();
}

void ShortcutRecorderView::startRecording()
{
    if (isRecording())
        return;
    // The hotkey is noted for discardRecording(), and the recorded pair is zeroed so that the
    // prompt appears instead of the last recording.
    m_previousKeyCode = m_keyCode;
    m_previousModifiers = m_modifierFlags;
    m_recordedKeyCode = 0;
    m_recordedModifiers = 0;
    // From here on isRecording() is true, and the callbacks may run with any key event. They
    // capture this, which is sound because the view owns the capture.
    m_capture = std::make_unique<ShortcutCapture>(m_hotkeys,
        ShortcutCapture::Handlers {
            [this](quint64 modifiers) {
                // Once a key is recorded, modifier changes alone no longer alter the recording.
                if (m_recordedKeyCode != 0)
                    return;
                m_recordedModifiers = modifiers;
                refresh();
            },
            [this](int keyCode, quint64 modifiers) {
                // Each further key press replaces the whole combination, so the last one before
                // saving counts.
                m_recordedKeyCode = keyCode;
                m_recordedModifiers = modifiers;
                refresh();
            },
        });
    // No control may keep the keyboard focus and take the keys being recorded.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    refresh();
}

void ShortcutRecorderView::cancelRecording()
{
    if (!isRecording())
        return;
    discardRecording();
    refresh();
}

void ShortcutRecorderView::saveShortcut()
{
    if (!isRecording())
        return;
    // A recording without a key or without a modifier ends here with nothing stored, and the
    // current hotkey stays in effect. The Save button is disabled in that state, but this method
    // is public and can be called directly.
    if (m_recordedKeyCode < 1 || m_recordedModifiers == 0) {
        stopCapture();
        refresh();
        return;
    }
    // The members are set first because the settings, the hotkey manager, the log and the signal
    // below all read them.
    m_keyCode = m_recordedKeyCode;
    m_modifierFlags = m_recordedModifiers;
    m_settings.setGlobalHotkeyCode(m_keyCode);
    m_settings.setGlobalHotkeyModifiers(m_modifierFlags);
    // Takes the hotkey back from the recording, with the new combination.
    m_hotkeys.updateHotkey(m_keyCode, m_modifierFlags);
    m_notifications.postGlobalHotkeyChanged();
    ConsoleLog::line(lcShortcutRecorderView(),
        QStringLiteral("Saved shortcut: keyCode=%1, modifiers=%2").arg(m_keyCode).arg(m_modifierFlags));
    ConsoleLog::line(lcShortcutRecorderView(), QStringLiteral("Posted GlobalHotkeyChanged notification"));
    // The capture goes before hotkeySaved is emitted, so a receiver finds the view idle. It gets
    // recordingEnded first, then hotkeySaved.
    stopCapture();
    refresh();
    Q_EMIT hotkeySaved(m_keyCode, m_modifierFlags);
}

// Puts the hotkey from before the recording into the recorded pair, so that the accessors no
// longer report the abandoned keys. It doesn't redraw: cancelRecording() does so at once,
// hideEvent() later.
void ShortcutRecorderView::discardRecording()
{
    m_recordedKeyCode = m_previousKeyCode;
    m_recordedModifiers = m_previousModifiers;
    stopCapture();
}

void ShortcutRecorderView::stopCapture()
{
    // Reset before the signal, so that isRecording() is already false for its receivers and the
    // keyboard is free again.
    m_capture.reset();
    Q_EMIT recordingEnded();
}

void ShortcutRecorderView::hideEvent(QHideEvent *event)
{
    // A recording must not hold the keyboard, nor keep the hotkey released, out of sight.
    // The window may be going away: the display is redrawn in a later turn, if at all.
    if (isRecording()) {
        discardRecording();
        // With this view as the timer's context, the call is dropped if the view is destroyed
        // first.
        QTimer::singleShot(0, this, &ShortcutRecorderView::refresh);
    }
    QWidget::hideEvent(event);
}

// Safe to call in any state, as it sets every control anew. Idle shows the caps and Record. A
// fresh recording shows the prompt, Cancel and a disabled Save; holding Control swaps the prompt
// for its cap, and adding a key enables Save.
void ShortcutRecorderView::refresh()
{
    const bool recording = isRecording();
    const bool nothingPressed = m_recordedKeyCode < 1 && m_recordedModifiers == 0;
    // While only modifiers are held the key code is 0, which is passed as no key, so that the caps
    // show the modifiers alone.
    const QStringList keys = recording
        ? HotkeyKeyCaps::keys(
            m_recordedKeyCode >= 1 ? std::optional<int>(m_recordedKeyCode) : std::nullopt, m_recordedModifiers)
        : HotkeyKeyCaps::keys(m_keyCode, m_modifierFlags);
    if (keys != m_keys->keys())
        m_keys->setKeys(keys);
    // This condition and the next are exact opposites, so either the caps or the prompt is shown,
    // never both.
    m_keys->setVisible(!recording || !nothingPressed);
    m_prompt->setVisible(recording && nothingPressed);

    m_recordButton->setVisible(!recording);
    m_cancelButton->setVisible(recording);
    m_saveButton->setVisible(recording);
    m_saveButton->setEnabled(canSave());

    // The callbacks run later, at paint time, so they hold a copy of the state; each refresh
    // replaces them.
    m_row->setFill(
        [recording](const QWidget *) { return Theme::withOpacity(recording ? Theme::accent() : Theme::gray(), 0.1); });
    // When idle the transparent colour makes the panel skip the outline, although the width stays
    // set.
    m_row->setStroke([recording](const QWidget *) { return recording ? Theme::accent() : QColor(Qt::transparent); },
        recordingStrokeWidth);
}
