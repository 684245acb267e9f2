#pragma once
// Regular expressions with ICU semantics: \w, \b, \s and \d are Unicode-aware.
// A pattern that fails to compile never matches, so callers need no error path.
#include <QRegularExpression>
#include <QString>

namespace UnicodeRegex {

QRegularExpression make(
    const QString &pattern, QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption);

// Replaces every match, reading the replacement as an ICU template:
// "$n" stands for capture group n, "\$" and "\\" for a literal "$" and "\".
QString replace(const QString &subject, const QRegularExpression &regex, const QString &icuTemplate);

} // namespace UnicodeRegex
