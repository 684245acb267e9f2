#pragma once
// The symbols the windows name (SF Symbols names) mapped to freedesktop icon-theme names,
// shown through the system theme with the bundled Breeze theme as the fallback, and
// tinted to a given colour since the controls draw their symbols in their own colours.
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

class SymbolIcon {
public:
    // Theme names tried in order for a symbol; empty for a symbol the table does not know.
    static QStringList themeNames(const QString &symbolName);
    static QIcon icon(const QString &symbolName);
    // A square pixmap of the symbol whose every opaque pixel takes the colour.
    static QPixmap pixmap(const QString &symbolName, int pixelSize, const QColor &color, qreal devicePixelRatio);

    // Registers the Breeze resource bundle (where installed) as the fallback theme; runs once.
    static void installFallbackTheme();
};
