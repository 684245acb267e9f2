#pragma once
// The look every control shares: the two accent colours, the standard colours mapped to
// palette roles (read at paint time, so a dark palette works), pixel-sized fonts, the
// ease-in-out curve, and a switch that makes every animation jump to its end (tests).
#include <QColor>
#include <QEasingCurve>
#include <QFont>

class QWidget;

class Theme {
public:
    // The violet every window's root hands to its controls.
    static QColor accent();
    // The "AccentColor" asset: the same value under its own name; fills and strokes that name it use this.
    static QColor accentAsset();

    static QColor gray(qreal opacity = 1.0);
    static QColor black(qreal opacity = 1.0);
    static QColor white(qreal opacity = 1.0);
    static QColor withOpacity(QColor color, qreal opacity);

    static QColor primary(const QWidget *widget);
    static QColor secondary(const QWidget *widget);
    static QColor textBackground(const QWidget *widget);
    static QColor controlBackground(const QWidget *widget);
    // Red for what says something went wrong, at 4.5:1 or more on the text background of the
    // light and of the dark palette.
    static QColor problemRed(const QWidget *widget);

    // The platform's standard text styles, at their sizes on the desktop the design was drawn for.
    enum class TextStyle { largeTitle, title, title2, title3, headline, subheadline, body, caption, caption2 };

    // Sizes are the design's points, used as device-independent pixels.
    static QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);
    // A text style in its own weight (bold for the headline, regular for the rest), or another.
    static QFont font(TextStyle style);
    static QFont font(TextStyle style, QFont::Weight weight);
    static QFont emojiFont(int pixelSize);

    static QEasingCurve easeInOut();
    static QEasingCurve easeOut();

    static void setAnimationsEnabled(bool enabled);
    static bool animationsEnabled();
};
