#pragma once
// Writes a program path as the value of a desktop entry's Exec key, quoted and escaped
// as the Desktop Entry Specification requires, so that any path survives the round trip.
#include <QString>

namespace DesktopEntryExec {
QString quotedValue(const QString &program);
}
