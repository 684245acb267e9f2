#include "DesktopEntryExec.h"

#include <algorithm>

namespace DesktopEntryExec {

namespace {

bool needsQuotes(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (argument.isEmpty())
        return true;
    for (const QChar c : argument) {
        if (reserved.contains(c) || c == QLatin1Char('\r'))
            return true;
    }
    return false;
}

// The quoting rule: inside double quotes, ", `, $ and \ take a backslash.
QString quoted(const QString &argument)
{
    if (!needsQuotes(argument))
        return argument;
    QString result = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            result += QLatin1Char('\\');
        result += c;
    }
    return result + QLatin1Char('"');
}

// The string-value rule, which readers undo before the quoting rule.
QString escapedString(const QString &value)
{
    QString result;
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            result += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            result += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            result += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            result += QStringLiteral("\\r");
        else
            result += c;
    }
    return result;
}

} // namespace

bool canCarry(const QString &program)
{
    // Only tab, line feed and carriage return have escapes in a string value.
    return std::none_of(program.cbegin(), program.cend(), [](QChar c) {
        const bool control = c.unicode() < 0x20 || c.unicode() == 0x7F;
        return control && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r');
    });
}

QString quotedValue(const QString &program)
{
    // A literal "%" would otherwise start a field code.
    QString value = quoted(program);
    value.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return escapedString(value);
}

} // namespace DesktopEntryExec
