/*
 * Turns two signals of the settings service into a line of text that appears and disappears. A
 * failed write of a followed key shows the reason and remembers the key; a change reported for
 * that same key clears both.
 */
#include "views/settings/SettingsWriteNotice.h"

#include "services/SettingsService.h"
#include "views/controls/Theme.h"

#include <QEvent>

SettingsWriteNotice::SettingsWriteNotice(SettingsService &settings, const QStringList &keys, QWidget *parent)
    : TextView(QString(), Theme::font(Theme::TextStyle::caption), Tone::secondary, Lines::wrapped, parent)
    , m_keys(keys)
{
    setColor(Theme::problemRed(this));
    hide();
    connect(&settings, &SettingsService::writeFailed, this, &SettingsWriteNotice::showFailure);
    connect(&settings, &SettingsService::settingChanged, this, &SettingsWriteNotice::clearFailure);
}

void SettingsWriteNotice::showFailure(const QString &key, const QString &reason)
{
    if (!m_keys.contains(key))
        return;
    // One key is remembered at a time: a later failure of another followed key replaces both key
    // and text.
    m_failedKey = key;
    setText(reason);
    show();
}

void SettingsWriteNotice::clearFailure(const QString &key)
{
    // Changes of other settings say nothing about the failed one, so they leave the notice
    // standing.
    if (key != m_failedKey)
        return;
    m_failedKey.clear();
    setText(QString());
    hide();
}

void SettingsWriteNotice::changeEvent(QEvent *event)
{
    TextView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        setColor(Theme::problemRed(this));
}
