#pragma once
// Standard-output diagnostics as "[Component] message" lines.
#include <QString>

namespace ConsoleLog {
void line(const char *component, const QString &message);
}
