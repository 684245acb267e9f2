// The rows of the floating window's two lists take the pointer alike: a click chooses the
// row, a row disabled while pressed chooses nothing, and no button pressed on a row reaches
// the window beneath (where a press closes the open list).
#include "TestSupport.h"
#include "services/NotificationHub.h"
#include "views/command/dropdown/FloatingDropdown.h"
#include "views/command/dropdown/FloatingDropdownRow.h"
#include "views/command/results/SearchResultRow.h"
#include "views/command/results/SearchResultsView.h"
#include "views/controls/Theme.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// Selects which of the two lists a data row builds, so that one test body covers both.
enum class List { dropdown, results };

// Counts the mouse presses that reach a widget.
class PressCounter : public QObject {
public:
    int presses = 0;

protected:
    // Installed on the host, the filter sees a press aimed at a row only if the row ignored it and
    // Qt passed it up to the parent. Returning false lets the event go on, so counting changes
    // nothing.
    bool eventFilter(QObject *, QEvent *event) override
    {
        presses += event->type() == QEvent::MouseButtonPress ? 1 : 0;
        return false;
    }
};

} // namespace

// Lets List be stored in a QVariant, which the data columns and QFETCH rely on.
Q_DECLARE_METATYPE(List)

class TestSelectableRow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void rowDisabledWhilePressedChoosesNothing_data();
    void rowDisabledWhilePressedChoosesNothing();
    void noButtonOnARowReachesTheWindow_data();
    void noButtonOnARowReachesTheWindow();

private:
    // Shows the list with three rows; the spy counts the rows it reports as chosen.
    QWidget *showList(List list);

    std::unique_ptr<NotificationHub> m_hub;
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<QSignalSpy> m_chosen;
};

void TestSelectableRow::initTestCase()
{
    TestSupport::prepareApplication();
    // Set once, and it holds for every test of this class.
    Theme::setAnimationsEnabled(false);
}

void TestSelectableRow::init()
{
    // The hub comes first because the lists built later take a reference to it.
    m_hub = std::make_unique<NotificationHub>();
    m_host = std::make_unique<QWidget>();
    m_host->resize(800, 420);
}

void TestSelectableRow::cleanup()
{
    // Reverse order of creation: the spy goes first, then the host with the list it owns as a
    // child, and the hub last, once no list can refer to it.
    m_chosen.reset();
    m_host.reset();
    m_hub.reset();
}

// Returns the middle row, or null if the list built fewer than two, since value(1) yields a null
// pointer when out of range. Callers must check it before sending events. The list belongs to
// m_host, so the row is valid until cleanup.
QWidget *TestSelectableRow::showList(List list)
{
    QWidget *row = nullptr;
    if (list == List::dropdown) {
        auto *dropdown = new FloatingDropdown(*m_hub, m_host.get());
        dropdown->resize(500, 400);
        dropdown->setItems({Command(Command::newNote), Command(Command::searchNotes), Command(Command::recentNotes)},
            DropdownType::command);
        m_chosen = std::make_unique<QSignalSpy>(dropdown, &FloatingDropdown::itemSelected);
        // Shown only now because showing a parent shows the children it already has, while a child
        // added to a visible parent would stay hidden.
        m_host->show();
        row = dropdown->rows().value(1);
    } else {
        auto *results = new SearchResultsView(*m_hub, m_host.get());
        results->resize(800, 300);
        results->setSearchResults(
            {NoteSearchResult::forNote(QStringLiteral("/v/a.md")), NoteSearchResult::forNote(QStringLiteral("/v/b.md")),
                NoteSearchResult::forNote(QStringLiteral("/v/c.md"))});
        m_chosen = std::make_unique<QSignalSpy>(results, &SearchResultsView::resultTapped);
        m_host->show();
        row = results->rows().value(1);
    }
    return row;
}

void TestSelectableRow::rowDisabledWhilePressedChoosesNothing_data()
{
    QTest::addColumn<List>("list");
    QTest::newRow("suggestion") << List::dropdown;
    QTest::newRow("search result") << List::results;
}

void TestSelectableRow::rowDisabledWhilePressedChoosesNothing()
{
    QFETCH(List, list);
    QWidget *row = showList(list);
    QVERIFY(row);

    QTest::mousePress(row, Qt::LeftButton);
    // Disabling the row in mid-press has to cancel that press. The row is enabled again before the
    // release, since a disabled widget gets no mouse events and a count of 0 would then prove
    // nothing.
    row->setEnabled(false);
    row->setEnabled(true);
    QTest::mouseRelease(row, Qt::LeftButton);
    QCOMPARE(m_chosen->count(), 0);

    // The press was forgotten, not the row's clicks.
    QTest::mouseClick(row, Qt::LeftButton);
    // Exactly 1 in total: the cancelled press added nothing, neither at once nor late.
    QCOMPARE(m_chosen->count(), 1);
}

void TestSelectableRow::noButtonOnARowReachesTheWindow_data()
{
    QTest::addColumn<List>("list");
    QTest::addColumn<Qt::MouseButton>("button");
    // Each list is tried with the left button, which chooses, and with one that does not.
    QTest::newRow("suggestion, left") << List::dropdown << Qt::LeftButton;
    QTest::newRow("suggestion, right") << List::dropdown << Qt::RightButton;
    QTest::newRow("search result, left") << List::results << Qt::LeftButton;
    QTest::newRow("search result, middle") << List::results << Qt::MiddleButton;
}

void TestSelectableRow::noButtonOnARowReachesTheWindow()
{
    QFETCH(List, list);
    QFETCH(Qt::MouseButton, button);
    QWidget *row = showList(list);
    QVERIFY(row);
    // Lives on the stack and starts counting after the list is shown. Qt drops an event filter
    // when its object is destroyed, so it need not be removed.
    PressCounter window;
    m_host->installEventFilter(&window);

    QTest::mouseClick(row, button);
    // A row has to accept presses it has no use for as well: an ignored right or middle press
    // would travel up to the host and make this 1.
    QCOMPARE(window.presses, 0);
    // Only the left button chooses the row, so the other buttons are swallowed without effect.
    QCOMPARE(m_chosen->count(), button == Qt::LeftButton ? 1 : 0);
}

QTEST_MAIN(TestSelectableRow)
#include "tst_selectablerow.moc"
