// The results list as the user sees it: rows, header, selection, scrolling, clicks, lit caps.
#include "CjkFont.h"
#include "Pixels.h"
#include "TestSupport.h"
#include "services/NotificationHub.h"
#include "views/command/results/HighlightedSnippetView.h"
#include "views/command/results/SearchResultRow.h"
#include "views/command/results/SearchResultsView.h"
#include "views/controls/KeyboardKeyView.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
// Leaving the snippet out means the result has none, which is not the same as an empty string;
// showsSnippetOrPath tests both.
NoteSearchResult note(const QString &path, const std::optional<QString> &snippet = std::nullopt)
{
    NoteSearchResult result = NoteSearchResult::forNote(path);
    result.snippet = snippet;
    return result;
}

// The number in each path makes the notes distinct. A count of 0 gives an empty list.
QList<NoteSearchResult> notes(int count)
{
    QList<NoteSearchResult> results;
    for (int i = 0; i < count; ++i)
        results.append(note(QStringLiteral("/home/u/Vault/Notes/note %1.md").arg(i)));
    return results;
}

// Rows of one, two and no snippet lines, each note's text its own.
QList<NoteSearchResult> mixedNotes(int count)
{
    QList<NoteSearchResult> results;
    // The remainder by 3 picks the kind: 0 is a short snippet, 1 a long one that needs two lines,
    // 2 none at all. Of 50 notes that makes 17, 17 and 16, so neighbouring rows differ in height.
    for (int i = 0; i < count; ++i) {
        std::optional<QString> snippet;
        if (i % 3 == 0)
            snippet = QStringLiteral("a short <mark>match</mark> %1").arg(i);
        else if (i % 3 == 1)
            snippet = QStringLiteral("...the <mark>graph</mark> of note %1 shows how your notes link to each other, "
                                     "and the local <mark>graph</mark> follows the note you have open, so that "
                                     "you always see what it touches...")
                          .arg(i);
        results.append(note(QStringLiteral("/home/u/Vault/Notes/Deep/note %1.md").arg(i), snippet));
    }
    return results;
}

// The snippet's text without its marks.
QString shownText(const HighlightedSnippetView &view)
{
    // Joins the segments in order. Because the view's own parsing supplies them, the result can be
    // compared directly with the lines it lays out.
    QString text;
    for (const SnippetSegment &segment : view.segments())
        text += segment.text;
    return text;
}
} // namespace

class TestSearchResults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void truncatesLongPaths_data();
    void truncatesLongPaths();
    void countsNotes_data();
    void countsNotes();
    void showsSnippetOrPath_data();
    void showsSnippetOrPath();
    void marksOnlyTheSelectedRow();
    void hoverShowsOpenSymbol();
    void clickReportsResultAndKeepsSelection();
    void scrollsSelectedRowToAnchor_data();
    void scrollsSelectedRowToAnchor();
    void ignoresScrollWithoutSelection();
    void neverGrowsPastTheListHeight();
    void drawsThePanelInsideItsPadding();
    void lightsHeldHintKeys();
    void keepsRowsOfTheSameResults();
    void firstFrameShowsRowsAsLaidOut_data();
    void firstFrameShowsRowsAsLaidOut();
    void snippetFlowsAndBreaksBetweenWords_data();
    void snippetFlowsAndBreaksBetweenWords();
    void snippetHeightMatchesItsLines_data();
    void snippetHeightMatchesItsLines();
    void snippetDrawsEveryLine_data();
    void snippetDrawsEveryLine();
    void snippetsInLightAndDark();
    void tallScriptsAreDrawnWhole_data();
    void tallScriptsAreDrawnWhole();

private:
    // One hub serves the whole class, while init builds a new window and list for each test. As a
    // member it outlives every list connected to it.
    NotificationHub m_hub;
    // The window owns the editor and the list through its layout, so the other two pointers are
    // only for access and must not be deleted.
    QWidget *m_window = nullptr;
    QLineEdit *m_editor = nullptr;
    SearchResultsView *m_list = nullptr;
};

void TestSearchResults::initTestCase()
{
    TestSupport::prepareApplication();
    // Before any text is shaped: a script's fallback fonts are looked up once.
    CjkFont::load();
    Theme::setAnimationsEnabled(false);
}

void TestSearchResults::init()
{
    m_window = new QWidget;
    // The height and width matter to later tests: drawsThePanelInsideItsPadding resizes from this
    // size, and the scrolling tests need less room than their rows take.
    m_window->resize(800, 400);
    auto *layout = new QVBoxLayout(m_window);
    m_editor = new QLineEdit;
    m_list = new SearchResultsView(m_hub);
    layout->addWidget(m_editor);
    layout->addWidget(m_list);
    m_window->show();
    m_window->activateWindow();
    // Keyboard focus is given only in an active window, so the focus on the editor has to wait for
    // this.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_editor->setFocus();
}

void TestSearchResults::cleanup()
{
    // Takes the editor and the list with it. Their pointers dangle until the next init sets them
    // again.
    delete m_window;
}

void TestSearchResults::truncatesLongPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    // Parts are counted between slashes, and the leading slash adds an empty one: this path has
    // six. With more than three, only the last two are kept behind the dots.
    QTest::newRow("six parts") << "/Users/u/Vault/Notes/idea.md"
                               << ".../Notes/idea.md";
    QTest::newRow("three parts") << "/Vault/idea.md"
                                 << "/Vault/idea.md";
    // The shortest path to be cut: an empty part, a, b and c.md make four. Its relative form below
    // has only three and stays whole.
    QTest::newRow("four parts") << "/a/b/c.md"
                                << ".../b/c.md";
    QTest::newRow("relative, three parts") << "a/b/c.md"
                                           << "a/b/c.md";
    // Two leading slashes give two empty parts, so with the name there are three, which is still
    // within the limit.
    QTest::newRow("empty parts count") << "//x.md"
                                       << "//x.md";
}

void TestSearchResults::truncatesLongPaths()
{
    QFETCH(QString, path);
    QFETCH(QString, shown);
    QCOMPARE(SearchResultRow::truncatedPath(path), shown);
}

void TestSearchResults::countsNotes_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << "0 notes";
    QTest::newRow("one") << 1 << "1 note";
    QTest::newRow("two") << 2 << "2 notes";
}

void TestSearchResults::countsNotes()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    m_list->setSearchResults(notes(count));
    QCOMPARE(m_list->countText(), text);
    // The row count is checked along with the text, so rows kept for later use may not show up in
    // rows().
    QCOMPARE(m_list->rows().size(), count);
}

void TestSearchResults::showsSnippetOrPath_data()
{
    QTest::addColumn<std::optional<QString>>("snippet");
    // An empty path line stands for a row that shows its snippet instead; the test derives from it
    // whether a snippet view must exist.
    QTest::addColumn<QString>("pathLine");
    QTest::newRow("no snippet") << std::optional<QString>() << ".../Notes/idea.md";
    // A snippet that is present but empty is treated like a missing one, as it would otherwise
    // leave the second line blank.
    QTest::newRow("empty snippet") << std::optional<QString>(QString()) << ".../Notes/idea.md";
    QTest::newRow("marked snippet") << std::optional<QString>("an <mark>idea</mark>...") << QString();
    // A snippet without mark tags still takes the place of the path. Other tags are no reason to
    // reject it, and the view keeps the string as it was given.
    QTest::newRow("plain fallback snippet") << std::optional<QString>("an idea about <b>tags</b>") << QString();
}

void TestSearchResults::showsSnippetOrPath()
{
    QFETCH(std::optional<QString>, snippet);
    QFETCH(QString, pathLine);
    m_list->setSearchResults({note(QStringLiteral("/Users/u/Vault/Notes/idea.md"), snippet)});
    // value(0) gives a null pointer for an empty list, so a missing row fails the next check
    // instead of reading past the end.
    SearchResultRow *row = m_list->rows().value(0);
    QVERIFY(row);
    QCOMPARE(row->fileNameText(), QStringLiteral("idea"));
    QCOMPARE(row->pathText(), pathLine);
    // Exactly one of the two is present: a path line or a snippet view.
    QCOMPARE(row->snippetView() != nullptr, pathLine.isEmpty());
    if (row->snippetView())
        QCOMPARE(row->snippetView()->snippet(), *snippet);
}

void TestSearchResults::marksOnlyTheSelectedRow()
{
    QList<NoteSearchResult> results = notes(3);
    // Only the middle row has a match, so the colour check below follows that row as it is
    // selected and left again.
    results[1].snippet = QStringLiteral("a <mark>match</mark>");
    m_list->setSearchResults(results);
    for (SearchResultRow *row : m_list->rows())
        QVERIFY(!row->isSelected() && !row->showsOpenSymbol());

    m_list->setSelectedIndex(1);
    QList<bool> selected;
    for (SearchResultRow *row : m_list->rows())
        selected.append(row->isSelected() && row->showsOpenSymbol());
    QCOMPARE(selected, (QList<bool> {false, true, false}));
    // Matches of the selected row turn orange; elsewhere they take the accent colour.
    HighlightedSnippetView *snippet = m_list->rows()[1]->snippetView();
    // The snippet splits into "a " and "match", which makes the marked segment the last one.
    const SnippetSegment match = snippet->segments().last();
    QCOMPARE(snippet->colorOf(match), QColor(255, 149, 0));
    // Index 7 lies past the three rows. That has to leave no row selected and also return the old
    // row's matches to the accent colour.
    m_list->setSelectedIndex(7);
    QCOMPARE(snippet->colorOf(match), Theme::accent());
    for (SearchResultRow *row : m_list->rows())
        QVERIFY(!row->isSelected());
}

void TestSearchResults::hoverShowsOpenSymbol()
{
    m_list->setSearchResults(notes(2));
    SearchResultRow *row = m_list->rows()[0];
    QTest::mouseMove(row, row->rect().center());
    // Polled, as the pointer's arrival may reach the row only when the event loop turns.
    QTRY_VERIFY(row->isHovered());
    QVERIFY(row->showsOpenSymbol());
    QVERIFY(!m_list->rows()[1]->showsOpenSymbol());
    // Moving onto the editor takes the pointer off the list entirely, so no other row picks up the
    // hover.
    QTest::mouseMove(m_editor, m_editor->rect().center());
    QTRY_VERIFY(!row->isHovered());
    QVERIFY(!row->showsOpenSymbol());
}

void TestSearchResults::clickReportsResultAndKeepsSelection()
{
    const QList<NoteSearchResult> results = notes(3);
    m_list->setSearchResults(results);
    // Selection and click are put on different rows, so a click that moved the selection would be
    // noticed.
    m_list->setSelectedIndex(0);
    QSignalSpy tapped(m_list, &SearchResultsView::resultTapped);
    QTest::mouseClick(m_list->rows()[2], Qt::LeftButton);
    QCOMPARE(tapped.count(), 1);
    QCOMPARE(tapped.first().at(0).value<NoteSearchResult>().id, results[2].id);
    // The list only reports the click. Its selection changes through setSelectedIndex, which
    // leaves the decision to whoever receives the signal.
    QCOMPARE(m_list->selectedIndex(), 0);
    QVERIFY(m_list->rows()[0]->isSelected());
}

void TestSearchResults::scrollsSelectedRowToAnchor_data()
{
    QTest::addColumn<std::optional<ArrowDirection>>("direction");
    QTest::newRow("down: top edge") << std::optional<ArrowDirection>(ArrowDirection::down);
    QTest::newRow("up: bottom edge") << std::optional<ArrowDirection>(ArrowDirection::up);
    QTest::newRow("no direction: centre") << std::optional<ArrowDirection>();
}

void TestSearchResults::scrollsSelectedRowToAnchor()
{
    QFETCH(std::optional<ArrowDirection>, direction);
    // With 30 rows, row 12 has enough rows above and below it to reach any of the three anchors;
    // nearer the ends the scroll bar would stop short and the expected values would not hold.
    m_list->setSearchResults(notes(30));
    m_list->setSelectedIndex(12);
    // The positions are read straight after this call, so the list has to be laid out and scrolled
    // before it returns.
    m_hub.postScrollToSelectedSearchResult(direction);

    const QRect row = m_list->rows()[12]->geometry();
    QScrollBar *bar = m_list->scrollArea()->verticalScrollBar();
    const int viewportHeight = m_list->scrollArea()->viewport()->height();
    // Without a scroll range the bar would stay at 0 whichever anchor was asked for.
    QVERIFY(bar->maximum() > 0);
    // Row geometry and scroll value share the content's coordinates. Say a row covers 480 to 519
    // in a viewport 300 high: down gives 480, up gives 519 + 1 - 300 = 220, the centre gives 499 -
    // 150 = 349. The 1 is needed because QRect::bottom is the last row inside.
    if (direction == ArrowDirection::down)
        QCOMPARE(bar->value(), row.top());
    else if (direction == ArrowDirection::up)
        QCOMPARE(bar->value(), row.bottom() + 1 - viewportHeight);
    else
        QCOMPARE(bar->value(), row.center().y() - viewportHeight / 2);
}

void TestSearchResults::ignoresScrollWithoutSelection()
{
    m_list->setSearchResults(notes(30));
    // The request arrives but has no row to aim at, so the list stays at the top.
    m_list->setSelectedIndex(-1);
    m_hub.postScrollToSelectedSearchResult(ArrowDirection::down);
    QCOMPARE(m_list->scrollArea()->verticalScrollBar()->value(), 0);
    // The last row cannot be brought to the top edge: the list scrolls as far as it can.
    m_list->setSelectedIndex(29);
    m_hub.postScrollToSelectedSearchResult(ArrowDirection::down);
    QScrollBar *bar = m_list->scrollArea()->verticalScrollBar();
    QCOMPARE(bar->value(), bar->maximum());
}

void TestSearchResults::neverGrowsPastTheListHeight()
{
    m_list->setSearchResults(notes(50));
    QCOMPARE(m_list->scrollArea()->height(), SearchResultsView::maximumListHeight);
    // The hint adds the panel's padding to the capped list: 8 above and 12 below. Rows past the
    // cap add nothing to it.
    QCOMPARE(m_list->sizeHint().height(), SearchResultsView::maximumListHeight + 8 + 12);
}

void TestSearchResults::drawsThePanelInsideItsPadding()
{
    m_list->setSearchResults(notes(2));
    const auto checkPanel = [this] {
        // Starts out transparent, so a pixel with alpha 0 is one that nothing has drawn on.
        QImage image(m_list->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Only DrawChildren is passed: the default flags would also paint the widget's background,
        // and the padding would no longer read as empty.
        m_list->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const int middle = image.height() / 2;
        // 12 points free on each side (the shadow reaches 4 of them), 8 on top, 12 below.
        QCOMPARE(qAlpha(image.pixel(4, middle)), 0);
        // Mirrors column 4 on the left. Of the 12 free columns the shadow takes the inner 4, so
        // the outer 8 stay empty and both probes lie among them.
        QCOMPARE(qAlpha(image.pixel(image.width() - 5, middle)), 0);
        QCOMPARE(qAlpha(image.pixel(image.width() / 2, 2)), 0);
        QCOMPARE(qAlpha(image.pixel(image.width() / 2, image.height() - 3)), 0);
        // Column 14 is just inside the panel, which begins at 12. The expected colour is asked for
        // afresh on each call, so the same check serves after the palette has changed.
        QCOMPARE(image.pixelColor(14, middle).rgb(), Theme::controlBackground(m_list).rgb());
        QCOMPARE(image.pixelColor(image.width() - 15, middle).rgb(), Theme::controlBackground(m_list).rgb());
    };
    checkPanel();
    // The panel follows a new background colour and a new size.
    QPalette dark = m_window->palette();
    // Base is the one role changed here, and the panel's background has to follow it.
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    m_window->setPalette(dark);
    checkPanel();
    m_window->resize(600, 400);
    // The new width comes through the window's layout, which may need the event loop, so the panel
    // is checked only once the list has it: 600 less the margin on each side.
    QTRY_COMPARE(m_list->width(), 600 - 2 * m_window->layout()->contentsMargins().left());
    checkPanel();
}

void TestSearchResults::lightsHeldHintKeys()
{
    m_list->setSearchResults(notes(2));
    // The caps are fetched once and used throughout, so they have to be the same widgets for as
    // long as the list lives.
    const QList<KeyboardKeyView *> caps = m_list->hintCaps();
    QCOMPARE(caps[0]->key(), QStringLiteral("Tab"));
    // Both arrows share one cap, so it answers to two keys.
    QCOMPARE(caps[1]->key(), QString::fromUtf8("\u2191\u2193"));
    QCOMPARE(caps[2]->key(), QStringLiteral("Enter"));

    // The keys go to the editor and not to the list, which must notice them without having the
    // focus. The release names the editor too, since Tab may have moved the focus by then.
    QTest::keyPress(m_editor, Qt::Key_Tab);
    QTRY_VERIFY(caps[0]->isHighlighted());
    QTest::keyRelease(m_editor, Qt::Key_Tab);
    QTRY_VERIFY(!caps[0]->isHighlighted());

    // Both arrows are held at once. The shared cap must stay lit when one is let go and go dark
    // only with the second.
    QTest::keyPress(m_editor, Qt::Key_Up);
    QTest::keyPress(m_editor, Qt::Key_Down);
    QTRY_VERIFY(caps[1]->isHighlighted());
    QTest::keyRelease(m_editor, Qt::Key_Up);
    // Gives the event loop a turn, so a cap wrongly switched off a little later would show before
    // the check.
    QTest::qWait(1);
    QVERIFY(caps[1]->isHighlighted());
    QTest::keyRelease(m_editor, Qt::Key_Down);
    QTRY_VERIFY(!caps[1]->isHighlighted());

    QTest::keyPress(m_editor, Qt::Key_Return);
    QTRY_VERIFY(caps[2]->isHighlighted());
    // Hiding the list drops its monitor and the held keys with it.
    m_list->hide();
    // Read without polling: the held Enter is never released in this test, so hiding alone must
    // clear it and darken the cap.
    QVERIFY(m_list->pressedKeys().isEmpty());
    QVERIFY(!caps[2]->isHighlighted());
}

void TestSearchResults::keepsRowsOfTheSameResults()
{
    const QList<NoteSearchResult> results = notes(3);
    m_list->setSearchResults(results);
    // A QPointer turns null when its object is deleted, which tells a kept row from one made anew
    // at the same address.
    QPointer<SearchResultRow> first = m_list->rows()[0];
    m_list->setSearchResults(results);
    QVERIFY(first);
    QCOMPARE(m_list->rows()[0], first.data());
    // A new list re-uses the rows in place for its own results.
    const QList<NoteSearchResult> next = notes(2);
    // One result fewer: the third row leaves the list and waits, and the first keeps its widget
    // while taking on the new result.
    m_list->setSearchResults(next);
    QCOMPARE(m_list->rows().size(), 2);
    QCOMPARE(m_list->rows()[0], first.data());
    QCOMPARE(first->result().id, next[0].id);
    QCOMPARE(first->fileNameText(), next[0].fileName);
    m_list->setSearchResults(results);
    QCOMPARE(m_list->rows().size(), 3);
    QCOMPARE(m_list->rows()[2]->result().id, results[2].id);
    // The waiting row comes back laid out below the others at once, as a scroll needs it.
    QVERIFY(m_list->rows()[2]->isVisible());
    // QRect::bottom is the last pixel row inside, so adding 1 would make the rows touch; adding 2
    // leaves a gap of one pixel.
    QCOMPARE(m_list->rows()[2]->geometry().top(), m_list->rows()[1]->geometry().bottom() + 2);
}

void TestSearchResults::firstFrameShowsRowsAsLaidOut_data()
{
    // What happens to a new list before the event loop turns once.
    QTest::addColumn<int>("selected");
    // Used only when a row is selected; the rows with -1 never ask the hub to scroll.
    QTest::addColumn<std::optional<ArrowDirection>>("direction");
    QTest::addColumn<int>("scroll");
    QTest::newRow("at the top") << -1 << std::optional<ArrowDirection>() << 0;
    QTest::newRow("scrolled down") << -1 << std::optional<ArrowDirection>() << 900;
    QTest::newRow("selection moved down") << 30 << std::optional<ArrowDirection>(ArrowDirection::down) << 0;
    // Without a direction the row would be centred, but nothing follows the last one, so the list
    // stops at its end.
    QTest::newRow("last row selected") << 49 << std::optional<ArrowDirection>() << 0;
}

void TestSearchResults::firstFrameShowsRowsAsLaidOut()
{
    // Rows out of sight are laid out after the first frame; whatever comes into sight at once
    // must already look as it does once the whole list is laid out.
    QFETCH(int, selected);
    QFETCH(std::optional<ArrowDirection>, direction);
    QFETCH(int, scroll);
    // Plain rows are shown first, so that the mixed notes then go into rows still carrying an
    // older layout of a different height.
    m_list->setSearchResults(notes(50));
    QCoreApplication::processEvents();
    m_list->setSearchResults(mixedNotes(50));
    m_list->setSelectedIndex(selected);
    // The scroll is asked for before the event loop turns, while rows far down may still be
    // waiting for their layout.
    if (selected >= 0)
        m_hub.postScrollToSelectedSearchResult(direction);
    QScrollBar *bar = m_list->scrollArea()->verticalScrollBar();
    if (scroll > 0)
        bar->setValue(scroll);
    // Layouts go before a paint, as in the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int shownScroll = bar->value();
    // A selected row must really have scrolled the list; otherwise the pictures would compare only
    // the top of it.
    QVERIFY(selected < 0 || shownScroll > 0);
    // The scroll bar's handle is left out: it follows the scroll range as that settles.
    QWidget *viewport = m_list->scrollArea()->viewport();
    const QImage firstFrame = viewport->grab().toImage();

    const QList<SearchResultRow *> rows = m_list->rows();
    // Waits until no row is still deferred, which is the state the first frame is measured
    // against.
    QTRY_VERIFY(std::none_of(rows.cbegin(), rows.cend(), [](SearchResultRow *row) { return row->isLayoutDeferred(); }));
    // Rows out of sight that take their final layout must not shift what is being looked at, so
    // the offset stays as it was.
    QCOMPARE(bar->value(), shownScroll);
    // Compared pixel by pixel: a row that moved or wrapped differently after the first frame would
    // fail here.
    QVERIFY(viewport->grab().toImage() == firstFrame);
}

void TestSearchResults::snippetFlowsAndBreaksBetweenWords_data()
{
    QTest::addColumn<QString>("snippet");
    QTest::addColumn<int>("width");
    const QString graph
        = QStringLiteral("...the <mark>graph</mark> <mark>view</mark> shows how your notes link to each "
                         "other, and the local <mark>graph</mark> follows the note you have open, "
                         "so that you always see what the note touches and what touches it...");
    const QString cyrillic = QString::fromUtf8("...запуск <mark>безголовый</mark> <mark>клиент</mark> для "
                                               "синхронизации хранилища на сервере без окна и без участия человека, "
                                               "по расписанию каждую ночь...");
    // Each width is too small for two full lines of its text, as the test expects a cut second
    // line in every row.
    QTest::newRow("graph view, narrow") << graph << 150;
    QTest::newRow("graph view, wide") << graph << 420;
    QTest::newRow("cyrillic, narrow") << cyrillic << 110;
    QTest::newRow("cyrillic, wide") << cyrillic << 300;
}

void TestSearchResults::snippetFlowsAndBreaksBetweenWords()
{
    QFETCH(QString, snippet);
    QFETCH(int, width);
    HighlightedSnippetView view;
    view.setSnippet(snippet);
    const QString text = shownText(view);

    // One paragraph: where it fits, plain and emphasised runs share a single line.
    QCOMPARE(view.lineTexts(4000), QStringList {text});

    // The view shows two lines at most, so whatever does not fit into the second is replaced by an
    // ellipsis.
    const QStringList lines = view.lineTexts(width);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.last().endsWith(QChar(0x2026)), qPrintable(lines.last()));
    QCOMPARE(view.heightForWidth(width), 2 * QFontMetrics(Theme::font(HighlightedSnippetView::fontSize)).lineSpacing());
    // The first line is the start of the text and breaks where a word ends; the second goes on
    // from there.
    const QString first = lines.first();
    QVERIFY(text.startsWith(first));
    // The space at the break may belong to either side: the first line ends with it, or it is the
    // next character of the text. Anything else would mean a word was split.
    QVERIFY2(first.back().isSpace() || text.at(first.size()).isSpace(), qPrintable(first));
    // Drops the ellipsis, which is not part of the text. What is left must continue exactly where
    // the first line ended, so no character is lost or repeated at the break.
    const QString second = lines.last().chopped(1);
    QCOMPARE(text.mid(first.size(), second.size()), second);
}

void TestSearchResults::snippetHeightMatchesItsLines_data()
{
    QTest::addColumn<QString>("snippet");
    QTest::newRow("long, matches spread") << QStringLiteral(
        "...the <mark>graph</mark> view shows how your notes link to each other, and the local <mark>graph</mark> "
        "follows the note you have open, so that you always see what the note touches and what touches it, "
        "with <mark>tags</mark> and attachments as their own dots...");
    QTest::newRow("short") << QStringLiteral("a <mark>match</mark> here");
    QTest::newRow("no marks, one run") << QStringLiteral("plain words only, many of them, on and on and on and on "
                                                         "and on and on and on, well past any row's width");
    // Several scripts in one snippet bring in fallback fonts, and the emoji take two QChars each,
    // so counting characters as one unit apiece would go wrong here.
    QTest::newRow("emoji, CJK and Cyrillic")
        << QString::fromUtf8("emoji🙂 <mark>東京</mark> клиент 🎉 日本語 "
                             "безголовый клиент для синхронизации хранилища");
    QTest::newRow("right to left") << QString::fromUtf8("שלום עולם <mark>טוב</mark> מאוד שלום עולם טוב מאוד");
}

void TestSearchResults::snippetHeightMatchesItsLines()
{
    // The height a row gives the snippet comes from measuring as little of the text as tells
    // one line from two; it must always agree with the lines then drawn.
    QFETCH(QString, snippet);
    // Each line as tall as the fonts that draw the text need (a Chinese fallback's are taller).
    const QFont font = Theme::font(HighlightedSnippetView::fontSize);
    QTextLayout measured(QString(snippet).remove(QStringLiteral("<mark>")).remove(QStringLiteral("</mark>")), font);
    // No width is set for the line, so it takes the whole text, and its ascent and descent cover
    // each font used in it.
    measured.beginLayout();
    const QTextLine line = measured.createLine();
    measured.endLayout();
    const QFontMetrics metrics(font);
    // The taller of the plain font and the measured line wins, rounded up to whole pixels. With a
    // font height of 15 and a line needing 17.3, each line gets 18 plus the leading.
    const int lineSpacing
        = std::max(metrics.height(), int(std::ceil(line.ascent() + line.descent()))) + metrics.leading();
    HighlightedSnippetView view;
    view.setSnippet(snippet);
    // Steps of 7 pass through widths that cut every line and widths that hold the longer texts on
    // one or two, so the change from one line count to the next is crossed as well.
    for (int width = 20; width <= 1400; width += 7) {
        const QStringList lines = view.lineTexts(width);
        QCOMPARE(view.heightForWidth(width), int(lines.size()) * lineSpacing);
    }
    // Asked again from wide to narrow, a view that measured for one width answers the others.
    HighlightedSnippetView again;
    again.setSnippet(snippet);
    // Counting down from 1400 visits 1393, 1386 and so on to 21, while the first loop went 20, 27
    // up to 1399. The widths are therefore new to both views, and what either remembers must not
    // spoil its answer.
    for (int width = 1400; width >= 20; width -= 7)
        QCOMPARE(again.heightForWidth(width), view.heightForWidth(width));
}

void TestSearchResults::snippetDrawsEveryLine_data()
{
    QTest::addColumn<QString>("snippet");
    // The row's width as a share of the text's width on one line.
    QTest::addColumn<double>("share");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("elided");
    const QString words
        = QStringLiteral("<mark>graph</mark> view shows how your notes link to each other and the local "
                         "graph follows the open note");
    // The share sets how many lines the text needs: at 1.2 it fits on one, at 0.7 it needs about
    // 1.4 lines' worth and takes two, at 0.3 it needs more than three and is cut after two.
    QTest::newRow("one line") << words << 1.2 << 1 << false;
    QTest::newRow("two lines") << words << 0.7 << 2 << false;
    QTest::newRow("two lines, the rest elided") << words << 0.3 << 2 << true;
    QTest::newRow("right to left, two lines")
        << QString::fromUtf8("<mark>שלום</mark> עולם טוב מאוד שלום עולם טוב מאוד שלום עולם") << 0.7 << 2 << false;
}

void TestSearchResults::snippetDrawsEveryLine()
{
    // Lines are drawn from the wrapped paragraph or from layouts of their own (an elided line,
    // right-to-left text): each shows its text, the match in the accent colour.
    QFETCH(QString, snippet);
    QFETCH(double, share);
    QFETCH(int, lines);
    QFETCH(bool, elided);
    HighlightedSnippetView view;
    view.setSnippet(snippet);
    const QString text = shownText(view);
    const QFontMetrics metrics(Theme::font(HighlightedSnippetView::fontSize));
    // The width is derived from the measured text, so the expected line counts do not depend on
    // the size of the installed font.
    const int width = int(metrics.horizontalAdvance(text) * share);
    const QStringList shown = view.lineTexts(width);
    QCOMPARE(shown.size(), lines);
    QCOMPARE(shown.last().endsWith(QChar(0x2026)), elided);

    // The view gets exactly the height it asks for, so a line drawn too low would be cut off and
    // missing from the grab.
    view.resize(width, view.heightForWidth(width));
    const QImage image = Pixels::grab(&view);
    const int lineHeight = metrics.lineSpacing();
    for (int line = 0; line < lines; ++line) {
        // One strip per line. Its most common colour is taken as the background, and any other
        // pixel counts as text, so a line left undrawn gives an empty rectangle.
        const QRect band(0, line * lineHeight, width, lineHeight);
        QVERIFY2(!Pixels::inkBounds(image, band, Pixels::commonest(image, band)).isEmpty(), qPrintable(shown[line]));
    }
    const QColor accent = Theme::accent();
    // Antialiasing blends the glyph edges with the background, so a pixel counts as accent when
    // its three channels together differ by less than 60.
    QVERIFY(Pixels::anyIn(image, view.rect(), [&accent](const QColor &pixel) {
        return qAbs(pixel.red() - accent.red()) + qAbs(pixel.green() - accent.green())
            + qAbs(pixel.blue() - accent.blue())
            < 60;
    }));
}

void TestSearchResults::snippetsInLightAndDark()
{
    m_list->setSearchResults({note(QStringLiteral("/home/u/Vault/Graph.md"),
                                  QStringLiteral("...the <mark>graph</mark> <mark>view</mark> shows how your notes "
                                                 "link to each other, and the local <mark>graph</mark> follows the "
                                                 "note you have open, so that you see what it touches...")),
        note(QStringLiteral("/home/u/Vault/Client.md"),
            QString::fromUtf8("...запуск <mark>безголовый</mark> <mark>клиент</mark> 🎉 для синхронизации...")),
        note(QStringLiteral("/home/u/Vault/Plain.md"))});
    // The second row is selected, so one picture holds both match colours: accent in the first row
    // and orange in this one.
    m_list->setSelectedIndex(1);
    const QString folder = QCoreApplication::applicationDirPath();
    QVERIFY(m_window->grab().save(folder + QStringLiteral("/results-snippets-light.png")));
    QPalette dark = m_window->palette();
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    m_window->setPalette(dark);
    QVERIFY(m_window->grab().save(folder + QStringLiteral("/results-snippets-dark.png")));
    // The rows follow a palette changed while they are shown: the name and path turn light.
    SearchResultRow *plain = m_list->rows()[2];
    // The new palette has text at 230 on backgrounds of 30 and 40, so a pixel with each channel
    // above 170 can come only from light text. The row's place is mapped to the window because the
    // whole window is grabbed.
    QVERIFY(Pixels::anyIn(
        Pixels::grab(m_window), QRect(plain->mapTo(m_window, QPoint()), plain->size()), [](const QColor &pixel) {
            return std::min({pixel.red(), pixel.green(), pixel.blue()}) > 170;
        }));
}

void TestSearchResults::tallScriptsAreDrawnWhole_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("snippet");
    // The empty snippet is turned into none by the test, so this row shows its path and both of
    // its lines are tall. The other row has a plain name and a tall snippet.
    QTest::newRow("Japanese name and path") << QString::fromUtf8(
        "/v/Help/\xE6\x97\xA5\xE6\x9C\xAC/\xE3\x82\xB5\xE3\x82\xA4\xE3\x83\x88\xE3\x83\x9E\xE3\x83\x83\xE3\x83\x97 "
        "typography.md") << QString();
    QTest::newRow("Chinese snippet") << QStringLiteral("/v/site.md")
                                     << QString::fromUtf8("...<mark>\xE7\xAB\x99\xE7\x82\xB9\xE5\x9C\xB0\xE5\x9B\xBE</"
                                                          "mark> \xE8\xAE\xBF\xE9\x97\xAE the typography...");
}

void TestSearchResults::tallScriptsAreDrawnWhole()
{
    QFETCH(QString, path);
    QFETCH(QString, snippet);
    // Without the font the tall glyphs may not be drawn as this test needs, so it is skipped
    // instead of failing.
    if (!CjkFont::load())
        QSKIP("fonts-noto-cjk is not installed (scripts/setup installs it)");
    m_list->setSearchResults({note(path, snippet.isEmpty() ? std::nullopt : std::optional(snippet))});
    QTRY_VERIFY(m_list->rows().value(0) && m_list->rows()[0]->isVisible());
    SearchResultRow *row = m_list->rows()[0];
    // Lays the row out at once instead of waiting for a deferred pass, and the events after it
    // settle the children, so the places read below are final.
    row->layOut();
    QCoreApplication::processEvents();

    QList<QWidget *> texts;
    // Hidden text views are left out, since a row with a snippet does not show its path line.
    for (TextView *text : row->findChildren<TextView *>())
        if (text->isVisible())
            texts.append(text);
    if (row->snippetView())
        texts.append(row->snippetView());
    // Two texts are expected, the name with either the path or the snippet. The check also keeps
    // the loop below from passing with nothing to look at.
    QCOMPARE(texts.size(), 2);
    for (QWidget *text : texts) {
        const QRect place = text->geometry();
        // The text's place is relative to its parent, which need not be the row, so it is moved
        // into the row's coordinates before the comparison.
        QVERIFY(row->rect().contains(place.translated(text->parentWidget()->mapTo(row, QPoint()))));
        // Given more room, the text draws no further than in its own height: nothing was cut.
        constexpr int room = 12;
        const bool centred = text == row->snippetView();
        const QRect ink = Pixels::inkGivenRoom(text, room);
        // The snippet is centred in the enlarged height and starts 12 rows down, while the other
        // texts stay at the top. For a height of 17 the ink must lie in rows 12 to 28 for a
        // snippet and 0 to 16 otherwise.
        const int top = centred ? room : 0;
        QVERIFY2(!ink.isEmpty() && ink.top() >= top && ink.bottom() < top + place.height(),
            qPrintable(QStringLiteral("%1: ink %2..%3 in a line of %4")
                           .arg(text->metaObject()->className())
                           .arg(ink.top())
                           .arg(ink.bottom())
                           .arg(place.height())));
    }
    QVERIFY(m_window->grab().save(
        QDir(QCoreApplication::applicationDirPath())
            .filePath(QStringLiteral("results-%1.png").arg(QTest::currentDataTag()).replace(' ', '-'))));
}

// Supplies main() with a GUI application and runs the private slots in the order they are
// declared. The moc file is included after it because the Q_OBJECT class lives in this source file
// and not in a header.
QTEST_MAIN(TestSearchResults)
#include "tst_searchresults.moc"
