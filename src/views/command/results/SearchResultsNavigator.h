#pragma once
// The floating window's results list without its widgets: the results shown, whether the
// list is shown, and whether the keyboard is in the list and on which row. Arrow keys and
// Tab move it; new results and edits of the line reset it. GUI thread only.
#include "models/ArrowDirection.h"
#include "models/NoteSearchResult.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class NotificationHub;

class SearchResultsNavigator : public QObject {
    Q_OBJECT
public:
    explicit SearchResultsNavigator(NotificationHub &notifications, QObject *parent = nullptr);

    const QList<NoteSearchResult> &searchResults() const { return m_searchResults; }
    bool showSearchResults() const { return m_showSearchResults; }
    // -1 while the editor has the keyboard.
    int selectedSearchResultIndex() const { return m_selectedSearchResultIndex; }
    bool searchResultsHaveFocus() const { return m_searchResultsHaveFocus; }
    // The row the list's keyboard selection stands on; none while the editor has the keyboard.
    std::optional<NoteSearchResult> selectedResult() const;

    // New results replace the list, which is shown while they are not empty and the line
    // still holds a query; they start with the keyboard in the editor.
    void showResults(const QList<NoteSearchResult> &results, const QString &line);
    // After an edit: a line with neither /search_notes nor /recent clears the list and hands
    // the keyboard to the editor; a /search_notes line without a query only clears it.
    void followLine(const QString &line);
    // Tab: the keyboard moves into a shown, non-empty list, on its first row; true when it did.
    bool enterList();
    // The keyboard goes back to the editor, leaving no row selected.
    void leaveList();
    // Up and Down in the list, without wrapping; Up on the first row hands the keyboard back
    // to the editor. False when no list is shown to take the key.
    bool moveSelection(ArrowDirection direction);

Q_SIGNALS:
    // The results, their visibility or the selection changed.
    void changed();
    // The keyboard is to go back to the editor.
    void editorFocusRequested();

private:
    void setSelection(bool hasFocus, int index);
    void clear();

    NotificationHub &m_notifications;
    QList<NoteSearchResult> m_searchResults;
    bool m_showSearchResults = false;
    int m_selectedSearchResultIndex = -1;
    bool m_searchResultsHaveFocus = false;
};
