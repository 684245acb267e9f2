#pragma once
// Which program an autostart entry starts: the installed mirvale by its name, as the installed
// desktop entry does, when the running binary is that one; otherwise (a build folder, a copy
// elsewhere) the running binary's own path.
#include <QString>

namespace AutostartProgram {
inline constexpr char installedName[] = "mirvale";

QString choose(const QString &runningBinary, const QString &installedBinary);
} // namespace AutostartProgram
