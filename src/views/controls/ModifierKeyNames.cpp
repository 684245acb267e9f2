/*
 * Translates single modifier glyphs through a fixed table, except on macOS, where the key is
 * returned as it is.
 */
#include "views/controls/ModifierKeyNames.h"

#include <QHash>

QString ModifierKeyNames::platformLabel(const QString &key)
{
#ifdef Q_OS_MACOS
    return key;
#else
    static const QHash<QString, QString> names {
        {QStringLiteral("⌘"), QStringLiteral("Ctrl")},
        {QStringLiteral("⌥"), QStringLiteral("Alt")},
        {QStringLiteral("⌃"), QStringLiteral("Super")},
        {QStringLiteral("⇧"), QStringLiteral("Shift")},
    };
    // The whole string is looked up and is its own default: "⇧" gives "Shift", while "K" or "⇧K"
    // comes back unchanged.
    return names.value(key, key);
#endif
}
