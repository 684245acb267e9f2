/*
 * Turns the text into one flat list of format runs and hands them to Qt block by block. run()
 * scans and layers the whole text, stores the result and triggers rehighlight(), which calls
 * highlightBlock() for each block; that method only copies stored runs and never scans.
 */
#include "views/command/editor/CommandHighlighter.h"

#include "views/command/editor/CommandLineStyle.h"
#include "views/command/editor/LayeredFormats.h"
#include "views/command/editor/MarkdownScanner.h"

#include <QTextDocument>
#include <algorithm>

CommandHighlighter::CommandHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
{
}

CommandTokens CommandHighlighter::run(const CommandTokenScanner::NamesProvider &templateNames,
    const CommandTokenScanner::NamesProvider &folderNames, const QColor &textColor)
{
    const QString text = document()->toPlainText();
    const CommandTokens tokens = CommandTokenScanner::scan(text, templateNames, folderNames);

    LayeredFormats layers(text.size());
    layers.add({0, text.size()}, CommandLineStyle::plain(textColor));
    for (const MarkdownSpan &span : MarkdownScanner::scan(text))
        layers.add(span.range, CommandLineStyle::markdown(span, textColor));
    for (const Utf16Range &range : tokens.commandRanges)
        layers.add(range, CommandLineStyle::command());
    for (const Utf16Range &range : tokens.templateRanges)
        layers.add(range, CommandLineStyle::parameter());
    for (const Utf16Range &range : tokens.hashtagRanges)
        layers.add(range, CommandLineStyle::hashtag(textColor));

    // Must be stored before rehighlight(), because highlightBlock() reads it during that call.
    m_runs = layers.flatten();
    rehighlight();
    return tokens;
}

void CommandHighlighter::highlightBlock(const QString &blockText)
{
    // Between an edit and the next run the stored runs may describe an older text: each is
    // clipped to the block it falls in.
    const int blockStart = currentBlock().position();
    const int blockEnd = blockStart + int(blockText.size());
    for (const QTextLayout::FormatRange &run : std::as_const(m_runs)) {
        // Converts document positions to block positions: a run over 3 to 9 in a block over 5 to
        // 15 is cut to 5 to 9 and set at 0 with length 4. Runs outside the block end up with start
        // >= end and are skipped.
        const int start = std::max(run.start, blockStart);
        const int end = std::min(run.start + run.length, blockEnd);
        if (start < end)
            setFormat(start - blockStart, end - start, run.format);
    }
}
