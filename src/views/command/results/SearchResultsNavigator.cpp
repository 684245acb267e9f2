/*
 * Holds the list's state and changes it in response to results, edits and keys, announcing each
 * real change through changed(). The selected index and the focus flag move together: an index of
 * 0 or more goes with focus in the list, -1 with focus in the editor. Key methods return whether
 * they took the key, and scrolling is requested separately through the notification hub.
 */
#include "views/command/results/SearchResultsNavigator.h"

#include "models/Command.h"
#include "services/CommandLineEditing.h"
#include "services/NotificationHub.h"

namespace {
const QString searchNotesCommand = Command(Command::searchNotes).rawValue();
const QString recentCommand = Command(Command::recentNotes).rawValue();
} // namespace

SearchResultsNavigator::SearchResultsNavigator(NotificationHub &notifications, QObject *parent)
    : QObject(parent)
    , m_notifications(notifications)
{
}

std::optional<NoteSearchResult> SearchResultsNavigator::selectedResult() const
{
    if (!m_searchResultsHaveFocus || m_selectedSearchResultIndex < 0
        || m_selectedSearchResultIndex >= m_searchResults.size())
        return std::nullopt;
    return m_searchResults.at(m_selectedSearchResultIndex);
}

void SearchResultsNavigator::showResults(const QList<NoteSearchResult> &results, const QString &line)
{
    m_searchResults = results;
    // Results may come after the query has been deleted: they are kept, but not shown.
    m_showSearchResults = !results.isEmpty() && !CommandLineEditing::searchQuery(line).isEmpty();
    m_searchResultsHaveFocus = false;
    m_selectedSearchResultIndex = -1;
    // Sent once all four fields are set, so a listener never reads a half-replaced state.
    Q_EMIT changed();
}

void SearchResultsNavigator::followLine(const QString &line)
{
    if (!line.contains(searchNotesCommand) && !line.contains(recentCommand)) {
        clear();
        // Requested even when clear() found nothing to clear.
        Q_EMIT editorFocusRequested();
    } else if (line.contains(searchNotesCommand) && CommandLineEditing::searchQuery(line).isEmpty()) {
        clear();
    }
}

bool SearchResultsNavigator::enterList()
{
    // Refusing when the list already has the keyboard keeps a second Tab from jumping back to the
    // first row.
    if (!m_showSearchResults || m_searchResults.isEmpty() || m_searchResultsHaveFocus)
        return false;
    setSelection(true, 0);
    m_notifications.postScrollToSelectedSearchResult();
    return true;
}

void SearchResultsNavigator::leaveList()
{
    setSelection(false, -1);
}

bool SearchResultsNavigator::moveSelection(ArrowDirection direction)
{
    if (!m_showSearchResults || m_searchResults.isEmpty())
        return false;
    if (direction == ArrowDirection::down) {
        // With three results, Down on index 2 changes nothing but still counts as handled.
        if (m_selectedSearchResultIndex >= m_searchResults.size() - 1)
            return true;
        // From -1 this selects row 0, so Down also enters the list from the editor.
        setSelection(true, m_selectedSearchResultIndex + 1);
        // Posted after the selection has changed, because the view scrolls to the index it holds
        // when the notice arrives.
        m_notifications.postScrollToSelectedSearchResult(ArrowDirection::down);
        return true;
    }
    if (m_selectedSearchResultIndex >= 1) {
        setSelection(true, m_selectedSearchResultIndex - 1);
        m_notifications.postScrollToSelectedSearchResult(ArrowDirection::up);
    } else if (m_selectedSearchResultIndex == 0) {
        leaveList();
        Q_EMIT editorFocusRequested();
    }
    // Up at -1 lands here with nothing changed, and is still reported as taken.
    return true;
}

void SearchResultsNavigator::setSelection(bool hasFocus, int index)
{
    if (m_searchResultsHaveFocus == hasFocus && m_selectedSearchResultIndex == index)
        return;
    m_searchResultsHaveFocus = hasFocus;
    m_selectedSearchResultIndex = index;
    Q_EMIT changed();
}

void SearchResultsNavigator::clear()
{
    // The index needs no test of its own: without focus it is already -1.
    if (m_searchResults.isEmpty() && !m_showSearchResults && !m_searchResultsHaveFocus)
        return;
    m_searchResults.clear();
    m_showSearchResults = false;
    m_searchResultsHaveFocus = false;
    m_selectedSearchResultIndex = -1;
    Q_EMIT changed();
}
