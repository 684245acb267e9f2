/*
 * Supplies colours, fonts and easing curves through static functions, with the animation switch as
 * the only state kept here. Palette colours are looked up at each call from the given widget, or
 * from the application when it is null, so callers that keep a returned colour do not follow later
 * palette changes. The text styles all resolve to the pixel-size font() overload, which starts
 * from the application font.
 */
#include "views/controls/Theme.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace {
// Shared by the whole process; setting it here only stores the choice, which animating code has to
// read.
bool s_animationsEnabled = true;

QPalette paletteOf(const QWidget *widget)
{
    return widget ? widget->palette() : QApplication::palette();
}
} // namespace

QColor Theme::accent()
{
    return QColor::fromRgbF(0.545f, 0.424f, 0.933f);
}

QColor Theme::accentAsset()
{
    return QColor::fromRgbF(0.545f, 0.424f, 0.933f);
}

QColor Theme::gray(qreal opacity)
{
    return withOpacity(QColor(142, 142, 147), opacity);
}

QColor Theme::black(qreal opacity)
{
    return withOpacity(Qt::black, opacity);
}

QColor Theme::white(qreal opacity)
{
    return withOpacity(Qt::white, opacity);
}

QColor Theme::withOpacity(QColor color, qreal opacity)
{
    // Multiplies the existing alpha instead of replacing it: a colour at 0.8 with opacity 0.5 ends
    // at 0.4.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QColor Theme::primary(const QWidget *widget)
{
    // The Active group is named explicitly, so text does not change colour when its window loses
    // focus or the widget is disabled.
    return paletteOf(widget).color(QPalette::Active, QPalette::WindowText);
}

QColor Theme::secondary(const QWidget *widget)
{
    return withOpacity(primary(widget), 0.5);
}

QColor Theme::textBackground(const QWidget *widget)
{
    return paletteOf(widget).color(QPalette::Active, QPalette::Base);
}

QColor Theme::controlBackground(const QWidget *widget)
{
    return paletteOf(widget).color(QPalette::Active, QPalette::Base);
}

QColor Theme::problemRed(const QWidget *widget)
{
    // A base of gray 32 has lightness of about 0.13 and gets the lighter red; white has 1.0 and
    // gets the darker one.
    return controlBackground(widget).lightnessF() < 0.5 ? QColor(0xFF, 0x6B, 0x6B) : QColor(0xC6, 0x28, 0x28);
}

QFont Theme::font(int pixelSize, QFont::Weight weight)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont Theme::font(TextStyle style)
{
    return font(style, style == TextStyle::headline ? QFont::Bold : QFont::Normal);
}

QFont Theme::font(TextStyle style, QFont::Weight weight)
{
    switch (style) {
    case TextStyle::largeTitle:
        return font(26, weight);
    case TextStyle::title:
        return font(22, weight);
    case TextStyle::title2:
        return font(17, weight);
    case TextStyle::title3:
        return font(15, weight);
    case TextStyle::headline:
    case TextStyle::body:
        return font(13, weight);
    case TextStyle::subheadline:
        return font(11, weight);
    case TextStyle::caption:
    case TextStyle::caption2:
        return font(10, weight);
    }
    // Reached only by a value outside the enumerators; it falls back to the body size.
    return font(13, weight);
}

QFont Theme::emojiFont(int pixelSize)
{
    QFont font = Theme::font(pixelSize);
    // Families are tried in order, ending with the application's own, which is read before the
    // list replaces it.
    font.setFamilies({QStringLiteral("Noto Color Emoji"), QStringLiteral("Apple Color Emoji"), font.family()});
    return font;
}

QEasingCurve Theme::easeInOut()
{
    // The cubic Bézier (0.42, 0, 0.58, 1) of the standard ease-in-out timing.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

QEasingCurve Theme::easeOut()
{
    // The cubic Bézier (0, 0, 0.58, 1) of the standard ease-out timing.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

void Theme::setAnimationsEnabled(bool enabled)
{
    s_animationsEnabled = enabled;
}

bool Theme::animationsEnabled()
{
    return s_animationsEnabled;
}
