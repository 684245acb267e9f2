#pragma once
// Draws a search snippet with its matched words emphasised: each run of the snippet is its
// own text, placed side by side in one row, each wrapping to at most two lines.
#include "views/command/SnippetParser.h"

#include <QFont>
#include <QWidget>

class HighlightedSnippetView : public QWidget {
    Q_OBJECT
public:
    static constexpr int fontSize = 11;
    static constexpr int maximumLinesPerRun = 2;

    explicit HighlightedSnippetView(QWidget *parent = nullptr);

    void setSnippet(const QString &snippet);
    QString snippet() const { return m_snippet; }
    // The row that shows the snippet is the keyboard selection: matches turn orange.
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QList<SnippetSegment> segments() const { return m_segments; }
    QColor colorOf(const SnippetSegment &segment) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct RunLayout {
        int width = 0;
        QStringList lines;
    };

    QFont fontOf(const SnippetSegment &segment) const;
    QList<int> runWidths(int availableWidth) const;
    QList<RunLayout> layoutRuns(int availableWidth) const;
    RunLayout layoutRun(const SnippetSegment &segment, int width) const;

    QString m_snippet;
    QList<SnippetSegment> m_segments;
    bool m_selected = false;
};
