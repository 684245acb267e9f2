#include "views/command/results/SnippetParser.h"

namespace {
const QString openingTag = QStringLiteral("<mark>");
const QString closingTag = QStringLiteral("</mark>");
} // namespace

QList<SnippetSegment> parseSnippet(const QString &snippet)
{
    QList<SnippetSegment> segments;
    const QStringView text(snippet);
    // Every tag ends the run before it, so a run is always one stretch of the text.
    qsizetype runStart = 0;
    bool highlighted = false;

    auto endRun = [&](qsizetype end, bool asHighlighted) {
        if (end > runStart)
            segments.append({text.sliced(runStart, end - runStart).toString(), asHighlighted});
    };

    // The tags are plain ASCII, so a search by UTF-16 unit finds exactly the tags a walk over
    // whole characters finds.
    qsizetype position = 0;
    while ((position = text.indexOf(QLatin1Char('<'), position)) >= 0) {
        const QStringView rest = text.sliced(position);
        if (rest.startsWith(openingTag)) {
            // A run that ends at an opening tag is plain, whatever came before it.
            endRun(position, false);
            highlighted = true;
            position += openingTag.size();
            runStart = position;
        } else if (rest.startsWith(closingTag)) {
            endRun(position, true);
            highlighted = false;
            position += closingTag.size();
            runStart = position;
        } else {
            ++position;
        }
    }
    endRun(text.size(), highlighted);
    return segments;
}
