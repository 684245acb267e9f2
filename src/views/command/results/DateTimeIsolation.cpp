/*
 * Copies the text while putting an isolate pair around each run that looks like a date or time;
 * text without a match is returned unchanged.
 */
#include "views/command/results/DateTimeIsolation.h"

#include <QRegularExpression>

// "2026-12-19 143000" is one match, because bare digits may follow the space; "143000" alone has
// no separator and stays unwrapped.
QString DateTimeIsolation::isolated(const QString &text)
{
    // Groups of digits joined by date or time separators, with a time that follows a space.
    static const QRegularExpression dateTime(QStringLiteral("\\d+(?:[-:./]\\d+)+(?: \\d+(?:[-:.]\\d+)*)?"));
    static const QChar leftToRightIsolate(0x2066);
    static const QChar popDirectionalIsolate(0x2069);
    QString result;
    // Where the uncopied text begins: the end of the previous match.
    qsizetype copied = 0;
    QRegularExpressionMatchIterator matches = dateTime.globalMatch(text);
    if (!matches.hasNext())
        return text;
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += QStringView(text).sliced(copied, match.capturedStart() - copied);
        result += leftToRightIsolate;
        result += match.capturedView();
        result += popDirectionalIsolate;
        copied = match.capturedEnd();
    }
    result += QStringView(text).sliced(copied);
    return result;
}
