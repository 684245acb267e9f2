#pragma once
// Keeps the dates and times in a note's name or path reading as they do in the file name
// (2026-12-19 143000), whatever the direction of the text around them: each is wrapped in a
// left-to-right isolate. Next to Arabic letters its digits would otherwise count as Arabic
// numbers, and the hyphens between them would take the right-to-left order.
#include <QString>

namespace DateTimeIsolation {

QString isolated(const QString &text);

} // namespace DateTimeIsolation
