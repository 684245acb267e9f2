#pragma once
// Turns the raw Markdown of one note into plain text for the search index, and collects the
// note's fenced code blocks, wiki-link targets and hashtags on the way.
#include <QList>
#include <QSet>
#include <QString>
#include <optional>
#include <utility>

class ContentProcessor {
public:
    // Half-open range of line numbers, counted from 1.
    struct LineRange {
        int lowerBound = 0;
        int upperBound = 0;
        friend bool operator==(const LineRange &, const LineRange &) = default;
    };

    struct CodeBlock {
        std::optional<QString> language;
        QString content;
        LineRange lineRange;
    };

    struct ProcessedContent {
        QString cleanedContent;
        QList<CodeBlock> codeBlocks;
        QSet<QString> wikiLinks;
        QSet<QString> hashtags;
        int wordCount = 0;
    };

    static ProcessedContent processContent(const QString &text);

private:
    static std::pair<QString, QList<CodeBlock>> extractCodeBlocks(const QString &text);
    static QSet<QString> extractWikiLinks(const QString &text);
    static QString removeLinkSyntax(const QString &text);
    static QString removeEmphasisAndLineMarks(const QString &text);
    static QString rewriteLine(QString line);
    static QSet<QString> extractHashtags(const QString &text);
    static QString normalizeText(const QString &text);
    static int countWords(const QString &text);
};
