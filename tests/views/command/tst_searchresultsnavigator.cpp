// The results list's keyboard focus and selection, without widgets: Tab, the arrows, new
// results and edits of the line, and the scroll notifications they post.
#include "services/NotificationHub.h"
#include "views/command/results/SearchResultsNavigator.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// A line that holds a command but no typed query. Results shown under it stay visible all the
// same, unlike those under a bare /search_notes, so tests that need an open list use it.
const QString recentLine = QStringLiteral("/recent  $All Folders ");

// Three rows give a first, a middle and a last one, at indexes 0, 1 and 2, which is enough to test
// both ends of the list.
QList<NoteSearchResult> threeNotes()
{
    return {NoteSearchResult::forNote(QStringLiteral("/v/a.md")), NoteSearchResult::forNote(QStringLiteral("/v/b.md")),
        NoteSearchResult::forNote(QStringLiteral("/v/c.md"))};
}

// The directions of the posted scrolls: "none" for a post without one.
QStringList scrollDirections(const QSignalSpy &spy)
{
    QStringList directions;
    // A spy is a list of emissions, each a list of arguments, so at(0) is the optional direction
    // the signal carried. It is tested for a value before it is dereferenced.
    for (const QList<QVariant> &post : spy) {
        const auto direction = post.at(0).value<std::optional<ArrowDirection>>();
        directions.append(!direction               ? QStringLiteral("none")
                : *direction == ArrowDirection::up ? QStringLiteral("up")
                                                   : QStringLiteral("down"));
    }
    return directions;
}
} // namespace

// Each test hands results and the current line to a navigator and checks what it returns, selects
// and emits. The hub is shared by all the tests, so posts are counted only by spies made inside a
// test. It is declared before the navigator built on it and therefore outlives it.
class TestSearchResultsNavigator : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();

    void tabAndArrowsWalkTheListWithoutWrapping();
    void tabNeedsAShownList_data();
    void tabNeedsAShownList();
    void newResultsStartInTheEditor();
    void editsClearTheList_data();
    void editsClearTheList();

private:
    NotificationHub m_notifications;
    std::unique_ptr<SearchResultsNavigator> m_navigator;
};

void TestSearchResultsNavigator::init()
{
    // Runs before each test and each data row. Replacing the navigator drops the results,
    // selection and focus left by the previous run.
    m_navigator = std::make_unique<SearchResultsNavigator>(m_notifications);
}

void TestSearchResultsNavigator::tabAndArrowsWalkTheListWithoutWrapping()
{
    const QList<NoteSearchResult> notes = threeNotes();
    m_navigator->showResults(notes, recentLine);
    // The spies start after showResults, so they count only what Tab and the arrows cause.
    QSignalSpy scrolls(&m_notifications, &NotificationHub::scrollToSelectedSearchResult);
    QSignalSpy editorFocus(m_navigator.get(), &SearchResultsNavigator::editorFocusRequested);
    QVERIFY(!m_navigator->selectedResult());

    // Entering the list selects row 0 and posts a scroll without a direction, the "none" at the
    // head of the list compared below.
    QVERIFY(m_navigator->enterList());
    QVERIFY(m_navigator->searchResultsHaveFocus());
    QCOMPARE(m_navigator->selectedResult()->id, notes[0].id);
    QVERIFY(m_navigator->moveSelection(ArrowDirection::down));
    QVERIFY(m_navigator->moveSelection(ArrowDirection::down));
    // The third Down finds the selection on the last row, 2. It still returns true, so the key
    // counts as handled, but the index stays and no scroll is posted.
    QVERIFY(m_navigator->moveSelection(ArrowDirection::down));
    QCOMPARE(m_navigator->selectedSearchResultIndex(), 2);
    QCOMPARE(m_navigator->selectedResult()->id, notes[2].id);
    QVERIFY(m_navigator->moveSelection(ArrowDirection::up));
    QVERIFY(m_navigator->moveSelection(ArrowDirection::up));
    QCOMPARE(m_navigator->selectedSearchResultIndex(), 0);
    // Six calls moved or tried to move: enter to 0, down to 1, down to 2, down held at 2, up to 1,
    // up to 0. The held one posts nothing, which leaves five entries.
    QCOMPARE(scrollDirections(scrolls), QStringList({"none", "down", "down", "up", "up"}));
    QVERIFY(editorFocus.isEmpty());

    // Up on the first row hands the keyboard back, with no row selected and nothing posted.
    QVERIFY(m_navigator->moveSelection(ArrowDirection::up));
    QVERIFY(!m_navigator->searchResultsHaveFocus());
    QCOMPARE(m_navigator->selectedSearchResultIndex(), -1);
    QVERIFY(!m_navigator->selectedResult());
    QCOMPARE(editorFocus.size(), 1);
    // Still the five posts from before, so leaving the list did not scroll it.
    QCOMPARE(scrolls.size(), 5);
}

void TestSearchResultsNavigator::tabNeedsAShownList_data()
{
    QTest::addColumn<QList<NoteSearchResult>>("results");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("alreadyInList");

    // With no rows there is nothing to enter, even under a line that would keep a list open.
    QTest::newRow("no results") << QList<NoteSearchResult>() << recentLine << false;
    // The results exist, but the line has only blanks after the command, so the list is not shown
    // and Tab must not enter it.
    QTest::newRow("results of a query deleted since") << threeNotes() << "/search_notes  " << false;
    QTest::newRow("keyboard in the list already") << threeNotes() << recentLine << true;
}

void TestSearchResultsNavigator::tabNeedsAShownList()
{
    QFETCH(QList<NoteSearchResult>, results);
    QFETCH(QString, line);
    QFETCH(bool, alreadyInList);
    m_navigator->showResults(results, line);
    // Moving on to row 1 makes a second entry detectable: had enterList started over, the index
    // would be back at 0.
    if (alreadyInList) {
        QVERIFY(m_navigator->enterList());
        QVERIFY(m_navigator->moveSelection(ArrowDirection::down));
    }
    // Created after the setup, whose own entry and move post scrolls that must not count here.
    QSignalSpy scrolls(&m_notifications, &NotificationHub::scrollToSelectedSearchResult);

    QVERIFY(!m_navigator->enterList());
    QCOMPARE(m_navigator->selectedSearchResultIndex(), alreadyInList ? 1 : -1);
    QVERIFY(scrolls.isEmpty());
    // Arrows are refused while the editor has the keyboard. The check is skipped for the other
    // row, where Down would rightly move from 1 to 2 and return true.
    if (!alreadyInList)
        QVERIFY(!m_navigator->moveSelection(ArrowDirection::down));
}

void TestSearchResultsNavigator::newResultsStartInTheEditor()
{
    // This line carries a query, which /search_notes needs for its results to be shown.
    m_navigator->showResults(threeNotes(), QStringLiteral("/search_notes plan"));
    QVERIFY(m_navigator->showSearchResults());
    QVERIFY(m_navigator->enterList());
    // Leaves focus in the list and row 1 selected, the state that the next results have to reset.
    QVERIFY(m_navigator->moveSelection(ArrowDirection::down));

    // Drops the first note, so both the size and the first id differ from the old list and a stale
    // one would be noticed.
    const QList<NoteSearchResult> next = threeNotes().mid(1);
    m_navigator->showResults(next, QStringLiteral("/search_notes plans"));
    QCOMPARE(m_navigator->searchResults().size(), 2);
    QCOMPARE(m_navigator->searchResults()[0].id, next[0].id);
    QVERIFY(m_navigator->showSearchResults());
    QVERIFY(!m_navigator->searchResultsHaveFocus());
    QCOMPARE(m_navigator->selectedSearchResultIndex(), -1);

    // An empty list replaces the shown one and hides it.
    m_navigator->showResults({}, QStringLiteral("/search_notes plansx"));
    // The line still has a query here, so it is the lack of results alone that hides the list.
    QVERIFY(m_navigator->searchResults().isEmpty());
    QVERIFY(!m_navigator->showSearchResults());
}

void TestSearchResultsNavigator::editsClearTheList_data()
{
    QTest::addColumn<QString>("edited");
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<bool>("editorTakesTheKeyboard");

    // Without a command the results go and the editor is asked to take the keyboard.
    QTest::newRow("no command left") << "plain words" << true << true;
    // Spaces and tabs do not count as a query. The list is cleared and loses focus, yet no editor
    // focus request is emitted, unlike in the row above.
    QTest::newRow("search without a query") << "/search_notes \t " << true << false;
    QTest::newRow("search with a query") << "/search_notes plan" << false << false;
    // Text after the recent command does not clear the list, whereas /search_notes depends on its
    // query.
    QTest::newRow("recent kept") << "/recent  $All Folders x" << false << false;
}

void TestSearchResultsNavigator::editsClearTheList()
{
    QFETCH(QString, edited);
    QFETCH(bool, cleared);
    QFETCH(bool, editorTakesTheKeyboard);
    m_navigator->showResults(threeNotes(), recentLine);
    QVERIFY(m_navigator->enterList());
    // Only requests caused by followLine are counted, as the spy starts after the list was
    // entered.
    QSignalSpy editorFocus(m_navigator.get(), &SearchResultsNavigator::editorFocusRequested);

    m_navigator->followLine(edited);
    QCOMPARE(m_navigator->searchResults().isEmpty(), cleared);
    QCOMPARE(m_navigator->showSearchResults(), !cleared);
    QCOMPARE(m_navigator->searchResultsHaveFocus(), !cleared);
    // enterList selected row 0, so an edit that keeps the list must keep that row too, and one
    // that clears it must leave -1.
    QCOMPARE(m_navigator->selectedSearchResultIndex(), cleared ? -1 : 0);
    QCOMPARE(editorFocus.size(), editorTakesTheKeyboard ? 1 : 0);
}

// Runs with a core application only, which suffices because the navigator is tested without
// widgets.
QTEST_GUILESS_MAIN(TestSearchResultsNavigator)
#include "tst_searchresultsnavigator.moc"
