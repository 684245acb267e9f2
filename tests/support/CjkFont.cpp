/*
 * Registers one font file with Qt on the first call and repeats that outcome, even a failure, on
 * later calls.
 */
#include "CjkFont.h"

#include <QFontDatabase>
#include <QString>

bool CjkFont::load()
{
    static const bool loaded
        = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"))
        >= 0;
    return loaded;
}
