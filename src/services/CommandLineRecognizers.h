#pragma once
// Pure readers of the command line: which token is being typed at its end, whether a
// complete "$" parameter stands in it, and where the template parameters are.
// Ranges and positions count UTF-16 units, as the editor's ranges do.
#include "common/Utf16Range.h"
#include "services/ParameterNames.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace CommandLineRecognizers {

// The slash word being typed at the end of the line, "/" included; "" when there is none.
QString currentCommandInput(const QString &text);

// The "$" parameter being typed at the end of a line that contains command, from the last
// "$" to the end, untrimmed; none when there is no such command or "$", when a complete
// parameter of the candidates stands in the line, or when the parameter is finished.
std::optional<QString> currentParameterInput(
    const QString &text, const QString &command, const ParameterNames &candidates);

// The hashtag being typed at the end of the line, from its "#" to the end, untrimmed.
std::optional<QString> currentHashtagInput(const QString &text);

// Template parameters ("$" and a template name) that follow two spaces or a slash word,
// ascending by location.
QList<Utf16Range> highlightedTemplateRanges(const QString &text, const QStringList &templateNames);

// The text without its template parameters and the white space before each, blanks trimmed.
QString removeTemplateParameters(const QString &text, const QStringList &templateNames);

// True when the text, blanks trimmed, begins with "$" and a template name, followed by
// white space or the end.
bool checkForValidTemplate(const QString &text, const QStringList &templateNames);

// The name of the first "$" parameter of the text (word characters, white space and
// hyphens after a "$"), blanks trimmed; none without a "$" parameter.
std::optional<QString> firstDollarParameter(const QString &text);

} // namespace CommandLineRecognizers
