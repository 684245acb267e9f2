// Linked into every test program: points fontconfig at the test font set before main() runs,
// so that no font is loaded from the machine's own configuration, under CTest or run by hand.
#include <QByteArray>

namespace {
const bool fontsPinned = [] { return qputenv("FONTCONFIG_FILE", QByteArray(MIRVALE_TEST_FONTCONFIG)); }();
} // namespace
