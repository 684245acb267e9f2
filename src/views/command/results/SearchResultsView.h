#pragma once
// The list of notes found by a search or listed by /recent: a header with the keyboard
// hints and the count, then one row per result. The window owns the selection; the list
// shows it, scrolls it into view when the window announces a keyboard move, and reports
// clicked rows.
#include "models/ArrowDirection.h"
#include "models/NoteSearchResult.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <optional>

class HintKeyMonitor;
class KeyboardKeyView;
class NotificationHub;
class QPainter;
class QScrollArea;
class QVBoxLayout;
class SearchResultRow;
class SelectionScroller;
class TextView;

class SearchResultsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int maximumListHeight = 300;

    explicit SearchResultsView(NotificationHub &notifications, QWidget *parent = nullptr);

    void setSearchResults(const QList<NoteSearchResult> &results);
    QList<NoteSearchResult> searchResults() const { return m_results; }
    // Any index outside the list selects no row.
    void setSelectedIndex(int index);
    int selectedIndex() const { return m_selectedIndex; }

    QList<SearchResultRow *> rows() const { return m_rows; }
    QString countText() const;
    QSet<QString> pressedKeys() const { return m_pressedKeys; }
    // The caps of the hint line: Tab, the arrows, Enter.
    QList<KeyboardKeyView *> hintCaps() const;
    QScrollArea *scrollArea() const { return m_scrollArea; }

    static QString countText(qsizetype count);

Q_SIGNALS:
    void resultTapped(const NoteSearchResult &result);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *buildHeader();
    void fillRows();
    qsizetype rowsReaching(int bottom) const;
    void layOutFirstRows(qsizetype count);
    void layOutWaitingRows();
    void refreshSelection();
    void setPressedKeys(const QSet<QString> &keys);
    void scrollToSelected(std::optional<ArrowDirection> direction);
    void drawPanel(QPainter &painter) const;

    QList<NoteSearchResult> m_results;
    int m_selectedIndex = -1;
    QSet<QString> m_pressedKeys;
    // The rows of the shown results, in order; rows of a longer earlier list wait hidden.
    QList<SearchResultRow *> m_rows;
    QList<SearchResultRow *> m_spareRows;
    QScrollArea *m_scrollArea;
    QVBoxLayout *m_rowsLayout = nullptr;
    TextView *m_count = nullptr;
    KeyboardKeyView *m_tabCap = nullptr;
    KeyboardKeyView *m_arrowsCap = nullptr;
    KeyboardKeyView *m_enterCap = nullptr;
    SelectionScroller *m_scroller;
    // Rows out of sight wait with their layout; this lays them out a few at a time after the frame.
    QTimer m_waitingRowsTimer;
    // Lives while the list is on screen, as the lit caps only matter there.
    QPointer<HintKeyMonitor> m_keyMonitor;
    // The panel with its shadow, drawn once per size, pixel ratio and background colour.
    QPixmap m_panel;
    QColor m_panelColor;
};
