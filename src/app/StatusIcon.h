#pragma once
// The status item's picture, drawn from the application icon's SVG (a disc in the accent colour
// with a ring cut out of it), so that the panel and the launcher show one design.
#include <QIcon>

namespace StatusIcon {
// The SVG as the program carries it in its resources.
inline constexpr char resourcePath[] = ":/icons/org.mirvale.Mirvale.svg";

QIcon create();
} // namespace StatusIcon
