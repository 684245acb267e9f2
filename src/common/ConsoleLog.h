#pragma once
// Standard-output diagnostics as "[Component] message" lines, the component being the last part
// of the category's name. A line is written only while its category's level is enabled.
#include <QString>

class QLoggingCategory;

namespace ConsoleLog {
// Info level: on by default.
void line(const QLoggingCategory &category, const QString &message);
// Debug level: off unless QT_LOGGING_RULES turns it on.
void debugLine(const QLoggingCategory &category, const QString &message);
} // namespace ConsoleLog
