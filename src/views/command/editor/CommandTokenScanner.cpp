/*
 * Scans the text in independent passes: regular expressions find commands and hashtags, while "$"
 * parameters are compared with lists of known names. Positions count from the start of the whole
 * text.
 */
#include "views/command/editor/CommandTokenScanner.h"

#include "common/HashtagSyntax.h"
#include "common/UnicodeRegex.h"
#include "services/ObsidianService.h"

namespace {

const QString newNoteCommand = QStringLiteral("/new_note");
const QString recentCommand = QStringLiteral("/recent");

QList<Utf16Range> group1Ranges(const QString &text, const QRegularExpression &pattern)
{
    QList<Utf16Range> ranges;
    auto matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        // A group that took no part in the match reports -1.
        if (match.capturedStart(1) >= 0)
            ranges.append({match.capturedStart(1), match.capturedLength(1)});
    }
    return ranges;
}

// A name matches by prefix: "$Dailyx" yields "$Daily", and the first listed name wins.
void appendParameters(QList<Utf16Range> &ranges, const QString &text, const QString &command,
    const CommandTokenScanner::NamesProvider &namesProvider, const QStringList &leadingNames)
{
    if (!text.contains(command))
        return;
    // Leading names come first and so win over provided ones; an unset provider adds nothing.
    const QStringList names = leadingNames + (namesProvider ? namesProvider() : QStringList());
    const qsizetype length = text.size();
    for (qsizetype p = text.indexOf(u'$'); p >= 0; p = text.indexOf(u'$', p + 1)) {
        // The command may stand anywhere before the "$", not just next to it. A "$" at the very
        // end has no name to match.
        if (p + 1 >= length || !QStringView(text).left(p).contains(command))
            continue;
        for (const QString &name : names) {
            const qsizetype end = std::min(p + 1 + name.size(), length);
            const QStringView candidate = QStringView(text).mid(p, end - p);
            // The size check rejects names cut off by the end of the text: in "/new_note $Daily"
            // the "$" is at 10 and the length 16, so "Daily" fits exactly, while "Daily Log" would
            // need to reach 20.
            if (candidate.size() == name.size() + 1 && candidate.mid(1) == name) {
                ranges.append({p, end - p});
                break;
            }
        }
    }
}

} // namespace

namespace CommandTokenScanner {

CommandTokens scan(const QString &text, const NamesProvider &templateNames, const NamesProvider &folderNames)
{
    // The leading space is matched outside group 1, so it stays out of the range, and the "/"
    // inside notes/daily starts no command.
    static const QRegularExpression commandPattern = UnicodeRegex::make(QStringLiteral("(?:^|\\s)(/[\\w-]+)"));
    static const QRegularExpression hashtagPattern
        = UnicodeRegex::make(QStringLiteral("(?:^|\\s)(#") + HashtagSyntax::tagRun() + QLatin1Char(')'));

    CommandTokens tokens;
    tokens.commandRanges = group1Ranges(text, commandPattern);
    appendParameters(tokens.templateRanges, text, newNoteCommand, templateNames, {});
    appendParameters(tokens.templateRanges, text, recentCommand, folderNames, {ObsidianService::allFoldersName()});
    tokens.hashtagRanges = group1Ranges(text, hashtagPattern);
    return tokens;
}

} // namespace CommandTokenScanner
