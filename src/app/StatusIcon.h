#pragma once
// The status item's picture: a filled circle with a ring cut out of it, in the accent colour.
#include <QIcon>

namespace StatusIcon {
QIcon create();
}
