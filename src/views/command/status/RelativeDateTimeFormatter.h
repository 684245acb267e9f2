#pragma once
// Says how long ago (or how far ahead) a moment is, in the abbreviated units of a relative
// date formatter: "5 min. ago", "2 hr. ago", "in 3 days". Qt has no such formatter, so this
// stands in, with the English wording.
#include <QDateTime>
#include <QString>

class RelativeDateTimeFormatter {
public:
    // The largest whole unit between the two moments names the distance.
    static QString abbreviated(const QDateTime &date, const QDateTime &now);
};
