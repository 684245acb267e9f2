/*
 * Turns text into styled spans by running one regular expression per rule over the whole text.
 * scan() fixes the order of the rules, and appendMatches() turns the chosen capture groups of each
 * match into spans. The rules do not know of each other, so spans may overlap or nest, and the
 * order of the calls decides which look ends up on top.
 */
#include "views/command/editor/MarkdownScanner.h"

#include "common/UnicodeRegex.h"

namespace {

// Pairs a rule with the capture group whose range it styles; group 0 is the whole match,
// delimiters included.
struct RuleGroup {
    MarkdownRule rule;
    int group;
};

void appendMatches(QList<MarkdownSpan> &spans, const QString &text, const QRegularExpression &pattern,
    std::initializer_list<RuleGroup> groups)
{
    auto matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        for (const RuleGroup &styled : groups) {
            if (match.capturedStart(styled.group) < 0)
                continue;
            // Group 1 holds the "#" signs only in the heading pattern; elsewhere it is a delimiter
            // or content, so the level stays 0. "## Title" yields a marker at 0 with length 2 and
            // a text at 3 with length 5, both level 2.
            const int level = styled.rule == MarkdownRule::headingText || styled.rule == MarkdownRule::headingMarker
                ? int(match.capturedLength(1))
                : 0;
            spans.append({styled.rule, {match.capturedStart(styled.group), match.capturedLength(styled.group)}, level});
        }
    }
}

QRegularExpression pattern(const char *text, QRegularExpression::PatternOptions options = {})
{
    return UnicodeRegex::make(QString::fromLatin1(text), options);
}

} // namespace

namespace MarkdownScanner {

QList<MarkdownSpan> scan(const QString &text)
{
    static const QRegularExpression heading = pattern(R"(^(#{1,6})\s+(.*)$)", QRegularExpression::MultilineOption);
    static const QRegularExpression bold = pattern(R"((\*\*|__)(.*?)\1)");
    // The lookarounds keep the asterisks of "**a**" from being taken for italic ones.
    static const QRegularExpression italic = pattern(R"((?<!\*)(\*|_)(?!\*)([^\*_]+?)\1(?!\*))");
    static const QRegularExpression inlineCode = pattern(R"(`([^`]+)`)");
    static const QRegularExpression codeBlock = pattern(R"(```[\s\S]*?```)");
    static const QRegularExpression listMarker = pattern(R"(^\s*([\-\*\+])\s+)", QRegularExpression::MultilineOption);
    static const QRegularExpression link = pattern(R"(\[([^\]]+)\]\(([^\)]+)\))");
    static const QRegularExpression strikethrough = pattern(R"(~~(.*?)~~)");
    static const QRegularExpression tag = pattern(R"(#\w+)");

    QList<MarkdownSpan> spans;
    appendMatches(spans, text, heading, {{MarkdownRule::headingMarker, 1}, {MarkdownRule::headingText, 2}});
    appendMatches(spans, text, bold, {{MarkdownRule::bold, 0}});
    appendMatches(spans, text, italic, {{MarkdownRule::italic, 0}});
    appendMatches(spans, text, inlineCode, {{MarkdownRule::inlineCode, 0}});
    // Must follow inlineCode, which also matches inside a fence: "```a```" first yields the span
    // "`a`", then this one covers the whole block.
    appendMatches(spans, text, codeBlock, {{MarkdownRule::codeBlock, 0}});
    appendMatches(spans, text, listMarker, {{MarkdownRule::listMarker, 1}});
    appendMatches(spans, text, link, {{MarkdownRule::linkText, 1}});
    appendMatches(spans, text, strikethrough, {{MarkdownRule::strikethrough, 0}});
    appendMatches(spans, text, tag, {{MarkdownRule::tag, 0}});
    return spans;
}

} // namespace MarkdownScanner
