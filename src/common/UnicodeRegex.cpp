/*
 * Compiles patterns with Unicode rules and replaces matches using ICU-style templates, which Qt's
 * own replacement does not read. replace() copies the text between matches and lets
 * expandTemplate() fill in the groups for each match.
 */
#include "UnicodeRegex.h"

namespace UnicodeRegex {

// Only the members, without brackets, so that a caller can add its own characters to the class.
QString wordClassMembers()
{
    return QStringLiteral("\\p{L}\\p{Nl}\\p{M}\\p{Nd}\\p{Pc}\\x{200C}\\x{200D}");
}

QRegularExpression make(const QString &pattern, QRegularExpression::PatternOptions options)
{
    // Without this option \w and \d would match ASCII characters only.
    QRegularExpression regex(pattern, options | QRegularExpression::UseUnicodePropertiesOption);
    // A pattern that does not compile is replaced by one that never matches, so callers find
    // nothing instead of using an invalid expression.
    if (!regex.isValid())
        return QRegularExpression(QStringLiteral("(?!)"));
    return regex;
}

namespace {
QString expandTemplate(const QRegularExpressionMatch &match, const QString &icuTemplate)
{
    QString out;
    for (qsizetype i = 0; i < icuTemplate.size(); ++i) {
        const QChar c = icuTemplate.at(i);
        // A backslash makes the next character literal, so "\$1" gives "$1"; a backslash at the
        // very end is copied as it is.
        if (c == u'\\' && i + 1 < icuTemplate.size()) {
            out += icuTemplate.at(++i);
        } else if (c == u'$' && i + 1 < icuTemplate.size() && icuTemplate.at(i + 1).isDigit()) {
            // ICU takes the longest group number that exists.
            int group = icuTemplate.at(++i).digitValue();
            // With one group in the pattern, "$12" stops at 1, because 12 exceeds the group count,
            // and gives group 1 followed by "2". With twelve groups it gives group 12. The first
            // digit is not checked: a group that does not exist adds nothing.
            while (i + 1 < icuTemplate.size() && icuTemplate.at(i + 1).isDigit()) {
                const int longer = group * 10 + icuTemplate.at(i + 1).digitValue();
                if (longer > match.lastCapturedIndex() && longer > match.regularExpression().captureCount())
                    break;
                group = longer;
                ++i;
            }
            out += match.captured(group);
        } else {
            out += c;
        }
    }
    return out;
}
} // namespace

QString replace(const QString &subject, const QRegularExpression &regex, const QString &icuTemplate)
{
    QString out;
    qsizetype last = 0;
    auto it = regex.globalMatch(subject);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(subject).mid(last, match.capturedStart() - last);
        out += expandTemplate(match, icuTemplate);
        last = match.capturedEnd();
    }
    // The rest after the last match; without a match this is the whole subject.
    out += QStringView(subject).mid(last);
    return out;
}

} // namespace UnicodeRegex
