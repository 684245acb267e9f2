#pragma once
// The filled symbols whose mark is cut out of the fill: a check or a cross in a disc, an
// exclamation mark in a triangle. No icon theme has them as monochrome shapes (tinting a
// coloured icon fills its mark too, and Breeze's warning is a boxed "!"), so they are drawn.
#include <QColor>
#include <QPixmap>
#include <QString>
#include <optional>

namespace CutOutSymbol {

// Absent for a symbol that is not one of them.
std::optional<QPixmap> pixmap(const QString &symbolName, int pixelSize, const QColor &color, qreal devicePixelRatio);

} // namespace CutOutSymbol
