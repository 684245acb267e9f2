#pragma once
// Splits a search snippet into plain and emphasised runs at the exact "<mark>" and "</mark>"
// tags. The text is never interpreted as HTML: every other character stays ordinary text.
#include <QList>
#include <QString>

struct SnippetSegment {
    QString text;
    bool isHighlighted = false;

    friend bool operator==(const SnippetSegment &, const SnippetSegment &) = default;
};

// Never fails: malformed mark-up is parsed by the same rules, and no segment is empty.
QList<SnippetSegment> parseSnippet(const QString &snippet);
