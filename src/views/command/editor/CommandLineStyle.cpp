#include "views/command/editor/CommandLineStyle.h"

#include "views/command/SystemColors.h"
#include "views/controls/Theme.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <algorithm>

namespace {

// Glyphs of command and parameter tokens are drawn slightly wider (an expansion of 0.05).
constexpr int tokenStretch = 105;

// The formats name their font's families outright; emoji then come from the colour emoji font
// rather than from whatever the system's fallback finds first (which may draw them blank). The
// text family comes first as the font database resolves it: a family that matches no installed
// font (Qt's generic "Sans Serif" on a desktop without a platform theme) would be passed over for
// the emoji font, which has digits, spaces, "#" and "*" of its own.
QFont withEmojiFallback(QFont font)
{
    QStringList families {QFontInfo(font).family()};
    for (const QString &emoji : {QStringLiteral("Noto Color Emoji"), QStringLiteral("Apple Color Emoji")}) {
        if (!families.contains(emoji))
            families.append(emoji);
    }
    font.setFamilies(families);
    return font;
}

QTextCharFormat fontOnly(const QFont &font)
{
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    format.clearProperty(QTextFormat::FontUnderline);
    format.clearProperty(QTextFormat::TextUnderlineStyle);
    format.clearProperty(QTextFormat::FontStrikeOut);
    format.clearProperty(QTextFormat::FontStretch);
    return format;
}

QTextCharFormat coloredFont(const QFont &font, const QColor &color)
{
    QTextCharFormat format = fontOnly(font);
    format.setForeground(color);
    return format;
}

QTextCharFormat expandedToken(const QColor &color)
{
    QTextCharFormat format = coloredFont(CommandLineStyle::monospacedFont(14, QFont::Medium), color);
    format.setFontStretch(tokenStretch);
    return format;
}

} // namespace

namespace CommandLineStyle {

QFont systemFont(int pixelSize, QFont::Weight weight)
{
    return withEmojiFallback(Theme::font(pixelSize, weight));
}

QFont monospacedFont(int pixelSize, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setFixedPitch(true);
    return withEmojiFallback(font);
}

QTextCharFormat plain(const QColor &textColor)
{
    return coloredFont(systemFont(14), textColor);
}

QTextCharFormat command()
{
    return expandedToken(SystemColors::blue());
}

QTextCharFormat parameter()
{
    return expandedToken(SystemColors::green());
}

QTextCharFormat hashtag(const QColor &textColor)
{
    return coloredFont(monospacedFont(14, QFont::Bold), textColor);
}

QTextCharFormat markdown(const MarkdownSpan &span, const QColor &textColor)
{
    switch (span.rule) {
    case MarkdownRule::headingMarker:
    case MarkdownRule::bold:
    case MarkdownRule::listMarker:
        return fontOnly(systemFont(14, QFont::Bold));
    case MarkdownRule::headingText:
        return fontOnly(systemFont(std::max(20 - span.headingLevel, 16), QFont::Bold));
    case MarkdownRule::italic: {
        QFont font = systemFont(14);
        font.setItalic(true);
        return fontOnly(font);
    }
    case MarkdownRule::inlineCode:
    case MarkdownRule::codeBlock:
        return fontOnly(monospacedFont(13));
    case MarkdownRule::linkText: {
        QTextCharFormat format;
        format.setFontUnderline(true);
        return format;
    }
    case MarkdownRule::strikethrough: {
        QTextCharFormat format;
        format.setFontStrikeOut(true);
        return format;
    }
    case MarkdownRule::tag:
        return coloredFont(monospacedFont(13, QFont::Bold), textColor);
    }
    return {};
}

} // namespace CommandLineStyle
