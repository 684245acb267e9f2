#pragma once
// Regular expressions with ICU semantics: \w, \b, \s and \d are Unicode-aware.
// A pattern that fails to compile never matches, so callers need no error path.
#include <QRegularExpression>
#include <QString>

namespace UnicodeRegex {

// The members of ICU's \w (letters, marks, decimal digits, connector punctuation and the
// joiners), for use inside a character class. PCRE's \w leaves out combining marks, so a
// word like "Café" written with a combining accent would otherwise break in two.
QString wordClassMembers();

QRegularExpression make(
    const QString &pattern, QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption);

// Replaces every match, reading the replacement as an ICU template:
// "$n" stands for capture group n, "\$" and "\\" for a literal "$" and "\".
QString replace(const QString &subject, const QRegularExpression &regex, const QString &icuTemplate);

} // namespace UnicodeRegex
