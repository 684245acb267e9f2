#include "views/command/status/RelativeDateTimeFormatter.h"

#include <cstdlib>

namespace {
// Months and years are counted in calendar months, the shorter units in seconds.
constexpr qint64 minute = 60;
constexpr qint64 hour = 60 * minute;
constexpr qint64 day = 24 * hour;
constexpr qint64 week = 7 * day;

QString phrase(qint64 count, const char *singular, const char *plural, bool past)
{
    const QString amount = QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? singular : plural));
    return past ? amount + QStringLiteral(" ago") : QStringLiteral("in ") + amount;
}

// Whole calendar months from the earlier to the later moment.
qint64 monthsBetween(const QDateTime &earlier, const QDateTime &later)
{
    const QDate from = earlier.date();
    const QDate to = later.date();
    qint64 months = (to.year() - from.year()) * 12 + (to.month() - from.month());
    if (months > 0 && earlier.addMonths(int(months)) > later)
        --months;
    return months;
}
} // namespace

QString RelativeDateTimeFormatter::abbreviated(const QDateTime &date, const QDateTime &now)
{
    const qint64 elapsed = date.secsTo(now);
    // A moment just passed reads as "0 sec. ago" rather than as a moment ahead.
    const bool past = elapsed >= 0;
    const qint64 distance = std::llabs(elapsed);
    const QDateTime earlier = past ? date : now;
    const QDateTime later = past ? now : date;

    const qint64 months = monthsBetween(earlier, later);
    if (months >= 12)
        return phrase(months / 12, "yr.", "yr.", past);
    if (months >= 1)
        return phrase(months, "mo.", "mo.", past);
    if (distance >= week)
        return phrase(distance / week, "wk.", "wk.", past);
    if (distance >= day)
        return phrase(distance / day, "day", "days", past);
    if (distance >= hour)
        return phrase(distance / hour, "hr.", "hr.", past);
    if (distance >= minute)
        return phrase(distance / minute, "min.", "min.", past);
    return phrase(distance, "sec.", "sec.", past);
}
