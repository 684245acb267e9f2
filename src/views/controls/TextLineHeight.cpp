#include "views/controls/TextLineHeight.h"

#include <QFontMetrics>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {
bool needsFallback(const QFont &font, const QString &text)
{
    // The font's own glyphs: QFontMetrics::inFontUcs4() counts its fallbacks too.
    const QRawFont own = QRawFont::fromFont(font);
    for (const char32_t character : QStringView(text).toUcs4()) {
        // Spaces and marks without a glyph draw nothing, whatever font has them.
        const QChar::Category category = QChar::category(character);
        if (category == QChar::Separator_Space || category == QChar::Other_Control || category == QChar::Other_Format)
            continue;
        if (!own.supportsCharacter(character))
            return true;
    }
    return false;
}
} // namespace

int TextLineHeight::of(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    // Most texts need no other font: a lookup per character, and no shaping.
    if (!needsFallback(font, text))
        return metrics.height();
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return metrics.height();
    return std::max(metrics.height(), int(std::ceil(line.ascent() + line.descent())));
}
