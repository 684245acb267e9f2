#pragma once
// Finds the clickable tokens of a command line: slash commands, "$" parameters (template
// names after /new_note, folder names after /recent) and hashtags, as UTF-16 ranges.
#include "common/Utf16Range.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct CommandTokens {
    QList<Utf16Range> commandRanges;
    // Template parameters first, then folder parameters.
    QList<Utf16Range> templateRanges;
    QList<Utf16Range> hashtagRanges;

    friend bool operator==(const CommandTokens &, const CommandTokens &) = default;
};

namespace CommandTokenScanner {

// Asked only when the text holds the command the names belong to, so the templates are
// decoded and the vault listed only when they can matter.
using NamesProvider = std::function<QStringList()>;

// templateNames: names of the templates shown in the dropdown, in list order.
// folderNames: the vault's top-level folders ("All Folders" is always tried first).
CommandTokens scan(const QString &text, const NamesProvider &templateNames, const NamesProvider &folderNames);

} // namespace CommandTokenScanner
