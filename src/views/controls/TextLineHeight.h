#pragma once
// The height of one line of a text in a font, taken from the fonts that actually draw it: a
// character the font lacks comes from a fallback font (Chinese or Japanese, say), whose line can
// be taller than the font's own.
#include <QFont>
#include <QString>

namespace TextLineHeight {

// Ascent plus descent, as QFontMetrics::height() gives it for the font alone.
int of(const QFont &font, const QString &text);

} // namespace TextLineHeight
