#pragma once
// Styles the whole command line on every run: the plain style, then the Markdown look, then
// the command, parameter and hashtag tokens, each over what came before. The formats live in
// the text layout, not in the document, so styling never touches the text or its undo history.
#include "views/command/editor/CommandTokenScanner.h"

#include <QSyntaxHighlighter>
#include <QTextLayout>

class CommandHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit CommandHighlighter(QTextDocument *document);

    // Restyles the document's whole text and returns where its tokens are.
    CommandTokens run(const CommandTokenScanner::NamesProvider &templateNames,
        const CommandTokenScanner::NamesProvider &folderNames, const QColor &textColor);

protected:
    void highlightBlock(const QString &blockText) override;

private:
    // Runs over the whole text, in document positions.
    QList<QTextLayout::FormatRange> m_runs;
};
