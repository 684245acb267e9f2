/*
 * Turns a note's text into what the index needs: fenced code blocks with their line ranges, wiki
 * links, tags, a cleaned text and its word count. processContent runs the steps in a fixed order:
 * code is cut out first, links are read and then reduced to their words, tags are taken, and only
 * then do emphasis, line marks and extra white space go. The methods share no state; each keeps
 * its expressions as statics, built on first use.
 */
#include "index/text/ContentProcessor.h"

#include "common/HashtagSyntax.h"
#include "common/TextTrim.h"
#include "common/UnicodeRegex.h"

#include <QRegularExpression>

namespace {

// Pieces of a text split at each line-break character; empty pieces count.
int lineCount(QStringView text)
{
    // Starts at 1 because a text without a break is one piece: "a\nb\n" gives 3. Callers that want
    // the number of breaks subtract 1.
    int count = 1;
    for (const QChar c : text) {
        if (TextTrim::isLineBreak(c))
            ++count;
    }
    return count;
}

// Cuts at the same characters as lineCount and gives as many pieces, so an empty text yields one
// empty line.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (TextTrim::isLineBreak(text.at(i))) {
            lines.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    lines.append(text.mid(start));
    return lines;
}

// A blank line gives a null QChar, which passes none of the tests in rewriteLine.
QChar firstNonSpace(const QString &line)
{
    for (const QChar c : line) {
        if (!c.isSpace())
            return c;
    }
    return {};
}

} // namespace

ContentProcessor::ProcessedContent ContentProcessor::processContent(const QString &text)
{
    ProcessedContent result;
    // Comes first so that links and tags inside fenced code are not taken for the note's own.
    auto [textWithoutCode, codeBlocks] = extractCodeBlocks(text);
    result.codeBlocks = std::move(codeBlocks);
    result.wikiLinks = extractWikiLinks(textWithoutCode);
    // Also drops the targets of Markdown links before tags are read: "[top](#intro)" becomes "top"
    // and gives no tag "intro".
    const QString unlinked = removeLinkSyntax(textWithoutCode);
    // Tags are taken while underscores and emphasis marks are still in place, so that
    // "#my_tag" stays "my_tag" and no note gets a tag it does not carry.
    result.hashtags = extractHashtags(unlinked);
    // Line marks are recognised at the start of a line, so they must go before normalizeText folds
    // the line breaks into spaces.
    result.cleanedContent = normalizeText(removeEmphasisAndLineMarks(unlinked));
    result.wordCount = countWords(result.cleanedContent);
    return result;
}

std::pair<QString, QList<ContentProcessor::CodeBlock>> ContentProcessor::extractCodeBlocks(const QString &text)
{
    // The lazy run ends a block at the first closing fence. A fence that is never closed does not
    // match and stays in the text.
    static const QRegularExpression fencedBlock = UnicodeRegex::make(QStringLiteral("```(\\w+)?\\n([\\s\\S]*?)```"));
    static const QRegularExpression inlineCode = UnicodeRegex::make(QStringLiteral("`([^`]+)`"));

    // One pass from first to last, counting lines as it goes: a note with many blocks stays linear.
    QString remaining;
    remaining.reserve(text.size());
    QList<CodeBlock> blocks;
    qsizetype copied = 0;
    int line = 1;
    for (auto it = fencedBlock.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QStringView before = QStringView(text).mid(copied, match.capturedStart() - copied);
        // Moves line from the end of the previous block to the opening fence of this one: with
        // "a\nb\n" before the first block, it goes from 1 to 3.
        line += lineCount(before) - 1;
        CodeBlock block;
        if (match.hasCaptured(1))
            block.language = match.captured(1);
        block.content = match.captured(2);
        block.lineRange = {line, line + lineCount(block.content)};
        blocks.append(std::move(block));
        remaining += before;
        // The spaces keep the placeholder apart from the words around it; it stays in the cleaned
        // text and counts as a word there.
        remaining += QLatin1String(" [code] ");
        line += lineCount(match.capturedView()) - 1;
        copied = match.capturedEnd();
    }
    remaining += QStringView(text).mid(copied);
    // Inline code loses its backticks but keeps its words. This has to follow the removal of the
    // fenced blocks, whose own backticks would otherwise pair up as inline code.
    return {UnicodeRegex::replace(remaining, inlineCode, QStringLiteral(" $1 ")), blocks};
}

// Takes the target without its alias: "[[Plan|the plan]]" gives "Plan". A heading stays part of
// it, as in "Plan#Goals", and repeated links collapse in the set.
QSet<QString> ContentProcessor::extractWikiLinks(const QString &text)
{
    static const QRegularExpression wikiLink
        = UnicodeRegex::make(QStringLiteral("\\[\\[([^\\]|]+)(?:\\|[^\\]]+)?\\]\\]"));
    QSet<QString> links;
    for (auto it = wikiLink.globalMatch(text); it.hasNext();)
        links.insert(it.next().captured(1));
    return links;
}

QString ContentProcessor::removeLinkSyntax(const QString &text)
{
    static const QRegularExpression wikiLink
        = UnicodeRegex::make(QStringLiteral("\\[\\[([^\\]|]+)(?:\\|([^\\]]+))?\\]\\]"));
    static const QRegularExpression embed = UnicodeRegex::make(QStringLiteral("!\\[\\[([^\\]]+)\\]\\]"));
    static const QRegularExpression markdownLink = UnicodeRegex::make(QStringLiteral("\\[([^\\]]+)\\]\\([^)]+\\)"));
    static const QRegularExpression image = UnicodeRegex::make(QStringLiteral("!\\[([^\\]]*)\\]\\([^)]+\\)"));
    static const QRegularExpression blockReference = UnicodeRegex::make(QStringLiteral("\\^[\\w-]+"));

    // An alias is kept apart from its target, so that both words can be found.
    QString out;
    qsizetype last = 0;
    for (auto it = wikiLink.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).mid(last, match.capturedStart() - last);
        // "[[Plan|the plan]]" becomes "the plan Plan", and "[[Plan]]" becomes "Plan".
        out += match.hasCaptured(2) ? match.captured(2) + u' ' + match.captured(1) : match.captured(1);
        last = match.capturedEnd();
    }
    out += QStringView(text).mid(last);

    out = UnicodeRegex::replace(out, embed, QString());
    out = UnicodeRegex::replace(out, markdownLink, QStringLiteral("$1"));
    out = UnicodeRegex::replace(out, image, QStringLiteral("$1"));
    return UnicodeRegex::replace(out, blockReference, QString());
}

QString ContentProcessor::removeEmphasisAndLineMarks(const QString &text)
{
    QString out = text;
    // The marks go wherever they stand, paired or not; a single "~" stays.
    for (const char *mark : {"**", "__", "*", "_", "~~"})
        out.remove(QLatin1String(mark));

    QStringList lines = splitLines(out);
    for (QString &line : lines)
        line = rewriteLine(std::move(line));
    return lines.join(u'\n');
}

// Expects one line without its break. Each step works on what the one before it left, so "# -
// milk" loses both marks.
QString ContentProcessor::rewriteLine(QString line)
{
    static const QRegularExpression heading = UnicodeRegex::make(QStringLiteral("^#{1,6}\\s+"));
    static const QRegularExpression bullet = UnicodeRegex::make(QStringLiteral("^[\\s]*[-*+]\\s+"));
    static const QRegularExpression number = UnicodeRegex::make(QStringLiteral("^[\\s]*\\d+\\.\\s+"));
    static const QRegularExpression quote = UnicodeRegex::make(QStringLiteral("^>\\s?"));

    // The cheap first-character tests only spare the expressions lines they cannot match.
    if (line.startsWith(u'#'))
        line.remove(heading);
    // A rule of three or more hyphens becomes an empty line; "--" is kept.
    if (line.size() >= 3 && QStringView(line).count(u'-') == line.size())
        line.clear();
    const QChar first = firstNonSpace(line);
    if (first == u'-' || first == u'*' || first == u'+')
        line.remove(bullet);
    // Looks at the line afresh, since removing a bullet can uncover a number: "- 2. milk" becomes
    // "2. milk", then "milk".
    if (firstNonSpace(line).isDigit())
        line.remove(number);
    // Comes last and takes off one level only, so "> - milk" keeps its hyphen.
    if (line.startsWith(u'>'))
        line.remove(quote);
    return line;
}

// The look-behind refuses a "#" straight after a word character or a slash, so "page#top" and
// "page/#top" give no tag. Lower case makes "#Work" and "#work" one entry.
QSet<QString> ContentProcessor::extractHashtags(const QString &text)
{
    static const QRegularExpression hashtag
        = UnicodeRegex::make(QStringLiteral("(?<![\\w/])#(") + HashtagSyntax::tagRun() + QLatin1Char(')'));
    QSet<QString> tags;
    for (auto it = hashtag.globalMatch(text); it.hasNext();)
        tags.insert(it.next().captured(1).toLower());
    return tags;
}

// White space includes line breaks, so the result is a single line.
QString ContentProcessor::normalizeText(const QString &text)
{
    static const QRegularExpression whiteSpace = UnicodeRegex::make(QStringLiteral("\\s+"));
    QString out = text;
    out.replace(whiteSpace, QStringLiteral(" "));
    return TextTrim::trimmedBlanksAndLineBreaks(out);
}

// Counts the steps from a separator into a word, so runs of separators add nothing and an empty
// text gives 0.
int ContentProcessor::countWords(const QString &text)
{
    int count = 0;
    bool inWord = false;
    for (const QChar c : text) {
        const bool separator = c.isSpace() || TextTrim::isLineBreak(c);
        if (!separator && !inWord)
            ++count;
        inWord = !separator;
    }
    return count;
}
