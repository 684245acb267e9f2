/*
 * Builds the texts of a tag's row; a count of 1 gives "1 note", 0 gives "0 notes".
 */
#include "HashtagItem.h"

QString HashtagItem::displayName() const
{
    return QLatin1Char('#') + tag;
}

QString HashtagItem::icon() const
{
    return QStringLiteral("number");
}

QString HashtagItem::description() const
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" note") : QStringLiteral(" notes"));
}
