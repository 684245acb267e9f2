#pragma once
// The three trims the engine distinguishes: blanks and tabs, line breaks, or both.
#include <QString>

namespace TextTrim {

// Blanks (Unicode space separators) and horizontal tabs.
bool isBlank(QChar c);
// Line feed, vertical tab, form feed, carriage return, NEL, line and paragraph separators.
bool isLineBreak(QChar c);

QString trimmedBlanks(const QString &text);
QString trimmedLineBreaks(const QString &text);
QString trimmedBlanksAndLineBreaks(const QString &text);

} // namespace TextTrim
