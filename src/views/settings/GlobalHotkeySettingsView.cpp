/*
 * Shows the global hotkey's recorder, whether the hotkey is active, and instructions for when it
 * is not. While the screen is visible a timer asks the hotkey manager for its state; showing the
 * screen and saving a hotkey trigger the same check at once. Each check stores the answer in
 * m_hasAccessibilityPermission and lets showPermission() bring the status row, button,
 * instructions and note in line with it. The recorder's combination is loaded separately, only
 * when the screen is shown.
 */
#include "views/settings/GlobalHotkeySettingsView.h"

#include "platform/hotkey/GlobalHotkeyManager.h"
#include "platform/hotkey/HotkeyEncoding.h"
#include "services/SettingsService.h"
#include "views/command/SystemColors.h"
#include "views/controls/CustomAccentButton.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"
#include "views/settings/KeyEventHandler.h"
#include "views/settings/RoundedPanel.h"
#include "views/settings/ShortcutRecorderView.h"
#include "views/settings/StatusDot.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int panelRadius = 8;
// The padding a panel's content keeps from its edges.
constexpr int defaultPadding = 16;

// The view is returned without a parent; the layout it is added to provides one.
TextView *caption(const char *text, QFont::Weight weight = QFont::Normal)
{
    auto *view = new TextView(QString::fromUtf8(text));
    view->setFont(Theme::font(Theme::TextStyle::caption, weight));
    return view;
}

TextView *secondaryCaption(const char *text)
{
    TextView *view = caption(text);
    view->setTone(TextView::Tone::secondary);
    return view;
}

// With margins of 0, the distance between nested groups comes from the spacing of the layout
// around them alone.
QVBoxLayout *group(int spacing)
{
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

// The status text and the stored-hotkey note are created blank and are filled by showPermission()
// at the end. The references to the manager and the settings are kept, so both must outlive this
// view.
GlobalHotkeySettingsView::GlobalHotkeySettingsView(
    GlobalHotkeyManager &hotkeys, SettingsService &settings, NotificationHub &notifications, QWidget *parent)
    : SettingsCardScreen(QString::fromLatin1(Texts::title), parent)
    , m_hotkeys(hotkeys)
    , m_settings(settings)
    , m_recorder(new ShortcutRecorderView(hotkeys, settings, notifications))
    , m_statusDot(new StatusDot)
    , m_statusText(new TextView(QString()))
    , m_tryAgainButton(new CustomAccentButton(QString::fromLatin1(Texts::tryAgain), ButtonSize::regular))
    , m_instructions(
          new RoundedPanel(panelRadius, [](const QWidget *) { return Theme::withOpacity(Theme::accentAsset(), 0.1); }))
    , m_storedHotkeyNote(TextView::secondaryCaption(QString()))
    , m_keyEventHandler(new KeyEventHandler(this))
{
    QVBoxLayout *recorderGroup = group(8);
    recorderGroup->addWidget(secondaryCaption(Texts::keyboardShortcut));
    recorderGroup->addWidget(m_recorder);
    recorderGroup->addWidget(m_storedHotkeyNote);

    m_statusText->setFont(Theme::font(Theme::TextStyle::body));
    auto *statusRow = new RoundedPanel(panelRadius, [](const QWidget *) { return Theme::gray(0.1); });
    auto *statusLayout = new QHBoxLayout(statusRow);
    statusLayout->setContentsMargins(defaultPadding, defaultPadding, defaultPadding, defaultPadding);
    statusLayout->setSpacing(16);
    auto *indicator = new QHBoxLayout;
    indicator->setSpacing(8);
    indicator->addWidget(m_statusDot);
    indicator->addWidget(m_statusText);
    statusLayout->addLayout(indicator);
    statusLayout->addStretch();
    statusLayout->addWidget(m_tryAgainButton);
    QVBoxLayout *statusGroup = group(8);
    statusGroup->addWidget(secondaryCaption(Texts::status));
    statusGroup->addWidget(statusRow);

    auto *instructions = new QVBoxLayout(m_instructions);
    instructions->setContentsMargins(defaultPadding, defaultPadding, defaultPadding, defaultPadding);
    instructions->setSpacing(8);
    instructions->addWidget(caption(Texts::instructionsHeading, QFont::Medium));
    QVBoxLayout *steps = group(4);
    for (const char *step : {Texts::instructionOne, Texts::instructionTwo, Texts::instructionThree})
        steps->addWidget(secondaryCaption(step));
    instructions->addLayout(steps);

    QVBoxLayout *groups = group(12);
    groups->addLayout(recorderGroup);
    groups->addLayout(statusGroup);
    groups->addWidget(m_instructions);
    cardStack()->addLayout(groups);

    // Only the interval is set here; showEvent() starts the timer, so a screen that is built but
    // not shown does no polling.
    m_checkTimer.setInterval(checkInterval);
    connect(&m_checkTimer, &QTimer::timeout, this, &GlobalHotkeySettingsView::checkAccessibilityPermission);
    // The click only sends the request. This handler does not read the state again, so the row
    // changes at the next check.
    connect(
        m_tryAgainButton, &CustomAccentButton::clicked, this, [this] { m_hotkeys.requestAccessibilityPermissions(); });
    // A combination refused at Save shows as not active at once, not at the next check.
    connect(
        m_recorder, &ShortcutRecorderView::hotkeySaved, this, &GlobalHotkeySettingsView::checkAccessibilityPermission);
    // When recording ends, the key handler asks for the focus back.
    connect(m_recorder, &ShortcutRecorderView::recordingEnded, m_keyEventHandler, &KeyEventHandler::requestFocus);
    // Shows the flag's initial value, as isActive() is first asked by a check. It comes after the
    // layouts are filled, because setVisible(true) on a widget still without a parent would open
    // it as a window of its own.
    showPermission();
}

QString GlobalHotkeySettingsView::statusText() const
{
    return m_statusText->text();
}

QColor GlobalHotkeySettingsView::statusColour() const
{
    return m_statusDot->colour();
}

// isHidden() reports the widget's own setting, so the answer holds even while the whole screen is
// off display; isVisible() would then be false in any case.
bool GlobalHotkeySettingsView::showsTryAgain() const
{
    return !m_tryAgainButton->isHidden();
}

// An empty result means that no note is shown.
QString GlobalHotkeySettingsView::storedHotkeyNote() const
{
    return m_storedHotkeyNote->isHidden() ? QString() : m_storedHotkeyNote->text();
}

bool GlobalHotkeySettingsView::showsInstructions() const
{
    return !m_instructions->isHidden();
}

void GlobalHotkeySettingsView::showEvent(QShowEvent *event)
{
    SettingsCardScreen::showEvent(event);
    // Checked here as well because the timer first fires only after a full interval, and until
    // then an old state would show.
    checkAccessibilityPermission();
    loadCustomHotkey();
    m_checkTimer.start();
    m_keyEventHandler->requestFocus();
}

void GlobalHotkeySettingsView::hideEvent(QHideEvent *event)
{
    // Ends the polling while nobody can see the result; the next showEvent() checks and starts it
    // again.
    m_checkTimer.stop();
    SettingsCardScreen::hideEvent(event);
}

// What is stored as the permission is whether the manager reports the hotkey as active, so a
// combination that was refused shows as inactive too.
void GlobalHotkeySettingsView::checkAccessibilityPermission()
{
    const bool permitted = m_hotkeys.isActive();
    // Compared before the flag is overwritten, as the old value is gone afterwards.
    const bool changed = permitted != m_hasAccessibilityPermission;
    m_hasAccessibilityPermission = permitted;
    // Runs even when the flag is the same, since the reason for being inactive or the stored
    // hotkey's problem may have changed in between.
    showPermission();
    // Asked for only on a change, so that the timer does not request the focus at each tick.
    if (changed)
        m_keyEventHandler->requestFocus();
}

void GlobalHotkeySettingsView::loadCustomHotkey()
{
    // A recording in progress is left alone, so showing the screen again does not replace what the
    // user is entering.
    if (m_recorder->isRecording())
        return;
    // A stored combination that cannot be used shows as the one that serves in its place.
    const HotkeyEncoding::Combination shown = m_hotkeys.storedHotkeyProblem().isEmpty()
        ? HotkeyEncoding::inForce(m_settings.globalHotkeyCode(), m_settings.globalHotkeyModifiers())
        : m_hotkeys.hotkeyInForce();
    m_recorder->setHotkey(shown.keyCode, shown.modifiers);
}

// Writes the whole state each time, so it can be called repeatedly and in either direction. Active
// gives a green dot with neither button nor instructions; inactive gives an accent dot, the
// manager's reason and both of them.
void GlobalHotkeySettingsView::showPermission()
{
    const bool permitted = m_hasAccessibilityPermission;
    m_statusDot->setColour(permitted ? SystemColors::green() : Theme::accent());
    m_statusText->setText(permitted ? QString::fromLatin1(Texts::active) : m_hotkeys.inactiveReason());
    m_tryAgainButton->setVisible(!permitted);
    m_instructions->setVisible(!permitted);
    // Independent of the flag: the hotkey can be active and the note still show, when another
    // combination serves in place of the stored one.
    m_storedHotkeyNote->setText(m_hotkeys.storedHotkeyProblem());
    m_storedHotkeyNote->setVisible(!m_hotkeys.storedHotkeyProblem().isEmpty());
}
