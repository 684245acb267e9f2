#pragma once
// Finds the Markdown runs of a command line that get a light look while the user types:
// headings, bold, italic, code, list markers, link texts, strikethrough and tags.
#include "common/Utf16Range.h"

#include <QList>
#include <QString>

enum class MarkdownRule {
    headingMarker,
    headingText,
    bold,
    italic,
    inlineCode,
    codeBlock,
    listMarker,
    linkText,
    strikethrough,
    tag,
};

struct MarkdownSpan {
    MarkdownRule rule;
    Utf16Range range;
    // The number of "#" signs, for heading runs only.
    int headingLevel = 0;

    friend bool operator==(const MarkdownSpan &, const MarkdownSpan &) = default;
};

namespace MarkdownScanner {

// Spans in the order their styles are laid on: rule by rule, each rule's matches in text order.
// Later spans win where they overlap.
QList<MarkdownSpan> scan(const QString &text);

} // namespace MarkdownScanner
