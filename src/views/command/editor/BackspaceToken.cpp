/*
 * Collects every slash token, then searches from the back, so where two touch the later one wins:
 * in "/a/b" with the caret at 2, "/b" is returned.
 */
#include "views/command/editor/BackspaceToken.h"

#include "common/UnicodeRegex.h"

#include <QList>

namespace BackspaceToken {

std::optional<Utf16Range> find(const QString &text, qsizetype caret)
{
    static const QRegularExpression tokenPattern = UnicodeRegex::make(QStringLiteral("(/[\\w-]+)"));
    QList<Utf16Range> tokens;
    auto matches = tokenPattern.globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        tokens.append({match.capturedStart(1), match.capturedLength(1)});
    }
    for (auto it = tokens.crbegin(); it != tokens.crend(); ++it) {
        if (it->location <= caret && caret <= it->end())
            return *it;
    }
    // The caret touches no token, for example after the space in "/recent ".
    return std::nullopt;
}

} // namespace BackspaceToken
