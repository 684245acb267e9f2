#pragma once
// Draws a search snippet as one flowing paragraph of at most two lines, the matched words
// emphasised and the end elided. Lines break between words, never inside one. The lines are
// laid out once for a width and kept until the snippet, the selection or the palette changes.
#include "views/command/results/SnippetParser.h"

#include <QTextLayout>
#include <QWidget>
#include <memory>
#include <vector>

class HighlightedSnippetView : public QWidget {
    Q_OBJECT
public:
    static constexpr int fontSize = 11;
    static constexpr int maximumLines = 2;

    explicit HighlightedSnippetView(QWidget *parent = nullptr);

    void setSnippet(const QString &snippet);
    QString snippet() const { return m_snippet; }
    // The row that shows the snippet is the keyboard selection: matches turn orange.
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QList<SnippetSegment> segments() const { return m_segments; }
    QColor colorOf(const SnippetSegment &segment) const;
    // The text of each line drawn at this width, an ellipsis included.
    QStringList lineTexts(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct DrawnLine {
        QTextLine line;
        QString text;
    };
    struct Lines {
        int width = -1;
        // The wrapped paragraph; its lines are drawn as they are, but for a line cut with an
        // ellipsis, or any line of a text that runs right to left, which has a layout of its own.
        std::unique_ptr<QTextLayout> paragraph;
        std::vector<std::unique_ptr<QTextLayout>> ownLayouts;
        std::vector<DrawnLine> drawn;
    };

    void takeFont();
    int textLineSpacing() const;
    void invalidate();
    void dropLines();
    bool fitsOnOneLine(int width) const;
    void measurePart(qreal missingWidth) const;
    qreal widthOnOneLine(qsizetype from, qsizetype end) const;
    const Lines &linesFor(int width) const;
    std::unique_ptr<QTextLayout> lineLayout(qsizetype start, qsizetype length, bool elided, int width) const;
    QList<QTextLayout::FormatRange> formatsBetween(qsizetype start, qsizetype end) const;

    QFont m_font;
    int m_lineSpacing = 0;
    // The line spacing of this snippet's text, taller than the font's where a fallback draws it.
    int m_textLineSpacing = 0;
    int m_ellipsisWidth = 0;
    int m_averageCharWidth = 1;
    QString m_snippet;
    QList<SnippetSegment> m_segments;
    // The segments' texts as one paragraph, and each segment's start in it.
    QString m_text;
    QList<qsizetype> m_starts;
    bool m_hasRightToLeft = false;
    // Whether the paragraph fits on one line is all its height needs: the text is shaped in
    // parts from the start only until their widths add up to more than the row, so that a long
    // snippet never has its rest shaped. The exact width is taken only for a text that about fits.
    mutable qsizetype m_measuredLength = 0;
    mutable qreal m_leastWidth = 0;
    mutable int m_naturalWidth = -1;
    bool m_selected = false;
    mutable Lines m_lines;
};
