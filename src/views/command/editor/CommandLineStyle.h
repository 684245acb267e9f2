#pragma once
// The look of the command editor's text: the plain style, the token kinds and the Markdown
// runs, as character formats. A font replaces the whole font; underline, strikethrough and
// expansion are separate properties that later fonts leave alone.
#include "views/command/editor/MarkdownScanner.h"

#include <QFont>
#include <QTextCharFormat>

namespace CommandLineStyle {

QFont systemFont(int pixelSize, QFont::Weight weight = QFont::Normal);
QFont monospacedFont(int pixelSize, QFont::Weight weight = QFont::Normal);

// textColor is the palette's text colour, so that the text stays readable on a dark palette.
QTextCharFormat plain(const QColor &textColor);
QTextCharFormat command();
QTextCharFormat parameter();
QTextCharFormat hashtag(const QColor &textColor);
QTextCharFormat markdown(const MarkdownSpan &span, const QColor &textColor);

} // namespace CommandLineStyle
