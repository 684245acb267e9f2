/*
 * Finds tokens in a command line by their mark and the characters around them. The readers of a
 * "$" or "#" token take the text from the last mark to the end and give none once a pattern shows
 * that the token is finished. Template parameters are found by name and by what stands before the
 * "$", and their removal works on those ranges. Each pattern is compiled on first use and kept in
 * a function static.
 */
#include "services/CommandLineRecognizers.h"

#include "common/HashtagSyntax.h"
#include "common/TextTrim.h"
#include "common/UnicodeRegex.h"

#include <algorithm>

namespace CommandLineRecognizers {

namespace {

// Patterns whose "%1" stands inside a character class for ICU's \w.
QRegularExpression withWordClass(const char *patternWithPercentOne)
{
    return UnicodeRegex::make(QString::fromLatin1(patternWithPercentOne).arg(UnicodeRegex::wordClassMembers()));
}

const QRegularExpression &finishedParameter()
{
    // The class takes white space too, so it gives back a space for the rest to match: "$Daily "
    // is still being typed, "$Daily n" is finished.
    static const QRegularExpression regex = withWordClass("^\\$[%1\\s-]+\\s+\\S");
    return regex;
}

const QRegularExpression &finishedHashtag()
{
    static const QRegularExpression regex
        = UnicodeRegex::make(QStringLiteral("^#") + HashtagSyntax::tagRun() + QStringLiteral("[\\s,\\.!?]"));
    return regex;
}

const QRegularExpression &slashWordBeforeSpace()
{
    static const QRegularExpression regex = withWordClass("/[%1-]+\\s$");
    return regex;
}

const QRegularExpression &dollarParameter()
{
    static const QRegularExpression regex = withWordClass("\\$([%1\\s-]+)");
    return regex;
}

bool isWhiteSpace(QChar c)
{
    return TextTrim::isBlank(c) || TextTrim::isLineBreak(c);
}

// A "$" at position counts as a template parameter only after two spaces, or after a
// slash word and one space that begin within the 20 units before it.
bool parameterContextHolds(const QString &text, qsizetype position)
{
    if (position < 2)
        return false;
    if (text.at(position - 2) == u' ' && text.at(position - 1) == u' ')
        return true;
    if (text.at(position - 1) != u' ')
        return false;
    // In "/new_note $Daily" the "$" is at 10, so the window is "/new_note " and matches. The slash
    // must lie inside the window, since the pattern needs the whole word.
    const qsizetype windowStart = std::max<qsizetype>(0, position - 20);
    return slashWordBeforeSpace().match(text.mid(windowStart, position - windowStart)).hasMatch();
}

} // namespace

QString currentCommandInput(const QString &text)
{
    if (text.endsWith(u' ') || text.endsWith(u'\n'))
        return {};
    qsizetype start = text.size();
    while (start > 0 && !isWhiteSpace(text.at(start - 1)))
        --start;
    const QString lastPiece = text.mid(start);
    // "see /rec" gives "/rec", while "a/b" gives "" because the piece does not start with the
    // slash.
    return lastPiece.startsWith(u'/') ? lastPiece : QString();
}

std::optional<QString> currentParameterInput(
    const QString &text, const QString &command, const ParameterNames &candidates)
{
    if (!text.contains(command) || candidates.anyStandsIn(text))
        return std::nullopt;
    const qsizetype dollar = text.lastIndexOf(u'$');
    if (dollar < 0)
        return std::nullopt;
    const QString tail = text.mid(dollar);
    if (finishedParameter().match(TextTrim::trimmedLineBreaks(tail)).hasMatch())
        return std::nullopt;
    return tail;
}

std::optional<QString> currentHashtagInput(const QString &text)
{
    const qsizetype hash = text.lastIndexOf(u'#');
    if (hash < 0)
        return std::nullopt;
    // A "#" inside a word, as in "C#", starts no hashtag.
    if (hash > 0 && !isWhiteSpace(text.at(hash - 1)))
        return std::nullopt;
    const QString tail = text.mid(hash);
    if (finishedHashtag().match(TextTrim::trimmedLineBreaks(tail)).hasMatch())
        return std::nullopt;
    return tail;
}

QList<Utf16Range> highlightedTemplateRanges(const QString &text, const QStringList &templateNames)
{
    QList<Utf16Range> ranges;
    const qsizetype length = text.size();
    for (qsizetype p = text.indexOf(u'$'); p >= 0; p = text.indexOf(u'$', p + 1)) {
        if (p + 1 >= length)
            continue;
        const auto matching = std::find_if(templateNames.cbegin(), templateNames.cend(), [&](const QString &name) {
            // The end is cut to the line, so a name longer than the rest gives a shorter slice
            // that cannot be equal.
            const qsizetype end = std::min(p + 1 + name.size(), length);
            return QStringView(text).mid(p, end - p) == QString(u'$' + name);
        });
        if (matching == templateNames.cend() || !parameterContextHolds(text, p))
            continue;
        ranges.append({p, 1 + matching->size()});
    }
    return ranges;
}

QString removeTemplateParameters(const QString &text, const QStringList &templateNames)
{
    QList<Utf16Range> ranges = highlightedTemplateRanges(text, templateNames);
    // Removal runs from the last range to the first, so the locations still to come are not
    // shifted.
    std::stable_sort(
        ranges.begin(), ranges.end(), [](const Utf16Range &a, const Utf16Range &b) { return a.location > b.location; });
    QString result = text;
    for (const Utf16Range &range : std::as_const(ranges)) {
        if (!range.fitsIn(result.size()))
            continue;
        qsizetype start = range.location;
        // In "/new_note  $Daily text" the range starts at 11 and start moves back to 9, which
        // leaves "/new_note text".
        while (start > 0 && isWhiteSpace(result.at(start - 1)))
            --start;
        result.remove(start, range.end() - start);
    }
    return TextTrim::trimmedBlanks(result);
}

bool checkForValidTemplate(const QString &text, const QStringList &templateNames)
{
    const QString probe = TextTrim::trimmedBlanks(text);
    if (!probe.startsWith(u'$'))
        return false;
    return std::any_of(templateNames.cbegin(), templateNames.cend(), [&](const QString &name) {
        const QString parameter = u'$' + name;
        if (!probe.startsWith(parameter))
            return false;
        // The name must end there: "$Daily note" passes for "Daily", "$Dailyx" does not.
        return probe.size() == parameter.size() || isWhiteSpace(probe.at(parameter.size()));
    });
}

std::optional<QString> firstDollarParameter(const QString &text)
{
    // A "$" with nothing after it has no match, while "$ " gives an empty name rather than none.
    const QRegularExpressionMatch match = dollarParameter().match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return TextTrim::trimmedBlanks(match.captured(1));
}

} // namespace CommandLineRecognizers
