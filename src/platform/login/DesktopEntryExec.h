#pragma once
// Writes a program path as the value of a desktop entry's Exec key, quoted and escaped
// as the Desktop Entry Specification requires, so that any path survives the round trip.
#include <QString>

namespace DesktopEntryExec {
// False when the path holds a control character that the format has no escape for.
bool canCarry(const QString &program);
QString quotedValue(const QString &program);
} // namespace DesktopEntryExec
