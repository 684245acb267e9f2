#include "views/command/SnippetParser.h"

namespace {
const QString openingTag = QStringLiteral("<mark>");
const QString closingTag = QStringLiteral("</mark>");
} // namespace

QList<SnippetSegment> parseSnippet(const QString &snippet)
{
    QList<SnippetSegment> segments;
    QString pending;
    bool highlighted = false;

    auto flush = [&](bool asHighlighted) {
        if (!pending.isEmpty()) {
            segments.append({pending, asHighlighted});
            pending.clear();
        }
    };

    // The tags are plain ASCII, so a prefix test at each UTF-16 position finds exactly the
    // tags a walk over whole characters finds, and surrogate pairs are copied unit by unit.
    const QStringView text(snippet);
    qsizetype position = 0;
    while (position < text.size()) {
        const QStringView rest = text.mid(position);
        if (rest.startsWith(openingTag)) {
            // A run that ends at an opening tag is plain, whatever came before it.
            flush(false);
            highlighted = true;
            position += openingTag.size();
        } else if (rest.startsWith(closingTag)) {
            flush(true);
            highlighted = false;
            position += closingTag.size();
        } else {
            pending.append(text.at(position));
            ++position;
        }
    }
    flush(highlighted);
    return segments;
}
