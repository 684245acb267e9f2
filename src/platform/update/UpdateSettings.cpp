/*
 * Backs the updater's settings with a QSettings object made for each call. The text settings share
 * one helper that falls back to the built-in default, while the two switches count as on until a
 * value has been stored.
 */
#include "UpdateSettings.h"

#include <QSettings>

QString UpdateSettings::stringValue(const char *key, const char *defaultValue)
{
    // Trimming comes before the emptiness test, so a missing key, an empty text and one of blanks
    // alone give the default.
    const QString value = QSettings().value(QLatin1String(key)).toString().trimmed();
    return value.isEmpty() ? QString::fromLatin1(defaultValue) : value;
}

QUrl UpdateSettings::feedUrl() const
{
    return QUrl(stringValue(Keys::feedUrl, defaultFeedUrl));
}

QString UpdateSettings::productPageUrl() const
{
    return stringValue(Keys::productPageUrl, defaultProductPageUrl);
}

QString UpdateSettings::publicKey() const
{
    return stringValue(Keys::publicKey, defaultPublicKey);
}

bool UpdateSettings::automaticallyChecksForUpdates() const
{
    return QSettings().value(QLatin1String(Keys::automaticallyChecks), true).toBool();
}

void UpdateSettings::setAutomaticallyChecksForUpdates(bool enabled)
{
    QSettings().setValue(QLatin1String(Keys::automaticallyChecks), enabled);
}

bool UpdateSettings::automaticallyDownloadsUpdates() const
{
    return QSettings().value(QLatin1String(Keys::automaticallyDownloads), true).toBool();
}

void UpdateSettings::setAutomaticallyDownloadsUpdates(bool enabled)
{
    QSettings().setValue(QLatin1String(Keys::automaticallyDownloads), enabled);
}
