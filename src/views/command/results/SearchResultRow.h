#pragma once
// One note in the results list: a document symbol, the file name and either the note's
// highlighted snippet or its shortened path; highlighted while selected or hovered.
#include "models/NoteSearchResult.h"
#include "views/command/SelectableRow.h"

class HighlightedSnippetView;
class OpenNoteSymbol;
class QBoxLayout;
class SymbolView;
class TextView;

class SearchResultRow : public SelectableRow {
    Q_OBJECT
public:
    explicit SearchResultRow(const NoteSearchResult &result, QWidget *parent = nullptr);

    // A row is re-used for the next list's result in its place, rather than built anew.
    void setResult(const NoteSearchResult &result);
    const NoteSearchResult &result() const { return m_result; }
    // True when the open symbol at the row's end is drawn.
    bool showsOpenSymbol() const;
    OpenNoteSymbol *openSymbol() const { return m_openSymbol; }

    // Shown in place of an absent or empty snippet: ".../" and the last two parts of a path
    // of four parts or more, else the path unchanged.
    static QString truncatedPath(const QString &path);

    QString fileNameText() const;
    // The path line, or empty when the row shows the snippet.
    QString pathText() const;
    // Null while the row shows the path.
    HighlightedSnippetView *snippetView() const;

    // A row out of sight can wait with shaping and laying out its texts: until layOut() it
    // stands in at the height of a row with a two-line snippet.
    void deferLayout();
    void layOut();
    bool isLayoutDeferred() const { return m_layoutDeferred; }
    // No row laid out is lower than this.
    int leastHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;

protected:
    void lookChanged(LookChange change) override;
    void selectionChanged() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshLook();
    int heightWithTextLine(int lineHeight) const;

    NoteSearchResult m_result;
    bool m_layoutDeferred = false;
    SymbolView *m_documentSymbol;
    TextView *m_fileName;
    HighlightedSnippetView *m_snippet;
    TextView *m_path;
    OpenNoteSymbol *m_openSymbol;
    QBoxLayout *m_texts;
};
