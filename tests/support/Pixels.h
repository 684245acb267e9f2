#pragma once
// Reads a widget's grab in the widget's own (logical) coordinates, whatever the scale of the
// screen: every point and rectangle is mapped through the grab's devicePixelRatio.
#include <QColor>
#include <QImage>
#include <QRect>
#include <functional>

class QWidget;

namespace Pixels {

QImage grab(QWidget *widget);

// The colour in the middle of the logical pixel at point.
QColor at(const QImage &grab, QPoint point);

// Whether any device pixel inside the logical rectangle passes the test.
bool anyIn(const QImage &grab, const QRect &area, const std::function<bool(const QColor &)> &test);

// The colour most device pixels inside the logical rectangle have: the background behind text
// that covers less than half of it, whichever font draws the text.
QColor commonest(const QImage &grab, const QRect &area);

// The logical bounds of the pixels inside area whose gray differs from background's by more than
// tolerance; empty when there are none.
QRect inkBounds(const QImage &grab, const QRect &area, const QColor &background, int tolerance = 8);

// The bounds of what widget draws (without its background) when given room more points above
// and below its height; it keeps its size afterwards. Text cut at the widget's own height shows
// here beyond it.
QRect inkGivenRoom(QWidget *widget, int room);

// The contrast ratio of two colours as the web's accessibility guidelines define it: 1 for the same
// colour, 21 for black on white.
double contrast(const QColor &a, const QColor &b);

} // namespace Pixels
