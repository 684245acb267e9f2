// The floating command window driven as a user drives it: keys into the editor, the dropdown
// and card heights, the results list, opening a note, running commands in a real vault.
#include "IndexTestHelpers.h"
#include "Pixels.h"
#include "TestSupport.h"
#include "index/TagIndexService.h"
#include "platform/UrlOpener.h"
#include "services/CommandService.h"
#include "services/CommandTemplateState.h"
#include "services/NotificationHub.h"
#include "services/ObsidianService.h"
#include "services/SettingsService.h"
#include "services/TemplateSyncService.h"
#include "services/ToastManager.h"
#include "views/command/dropdown/FloatingDropdown.h"
#include "views/command/dropdown/FloatingDropdownRow.h"
#include "views/command/editor/CustomTextEditor.h"
#include "views/command/results/SearchResultRow.h"
#include "views/command/results/SearchResultsView.h"
#include "views/command/status/EdgeFadeTransition.h"
#include "views/command/status/IndexStatusView.h"
#include "views/command/toast/ToastContainerView.h"
#include "views/command/toast/ToastView.h"
#include "views/command/window/CommandCard.h"
#include "views/command/window/CommandShortcutButton.h"
#include "views/command/window/CommandShortcutsRow.h"
#include "views/command/window/CreateNoteInlineButton.h"
#include "views/command/window/FloatingWindow.h"
#include "views/command/window/FloatingWindowShape.h"
#include "views/command/window/FloatingWindowView.h"
#include "views/controls/SingleButton.h"
#include "views/controls/Theme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLayout>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QVariantAnimation>
#include <memory>

// Receives the URLs the window hands to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // In the order they arrive. Emptied by init, so a test sees only its own.
    QList<QUrl> urls;
public Q_SLOTS:
    // Called by its name as text, so it must stay a slot with this name and a QUrl argument: the
    // compiler does not notice a mismatch.
    void handleUrl(const QUrl &url) { urls.append(url); }
};

namespace {
// The window's own services, over a temporary vault, settings and index.
struct Services {
    // Order matters in this struct: members are built from top to bottom and destroyed in reverse,
    // and the later services are handed the earlier ones. The folders come first so that they are
    // still there while the services shut down.
    QTemporaryDir vault;
    QTemporaryDir data;
    SettingsService settings;
    TemplateSyncService templateSync {settings};
    ToastManager toasts;
    // Kept outside the vault, so the database never turns up among the notes.
    TagIndexService tagIndex {data.filePath(QStringLiteral("TagIndex.db"))};
    ObsidianService vaultService {settings, toasts, templateSync, tagIndex, &UrlOpener::open};
    CommandService commandService {settings, templateSync, vaultService, toasts};
    NotificationHub notifications;

    FloatingWindowServices forWindow()
    {
        // Filled by position, so the order must match the fields of FloatingWindowServices.
        return {settings, templateSync, commandService, vaultService, tagIndex, toasts, notifications};
    }
};

// Looks only at the top of the folder. Of the three notes made in init it sees ideas.md alone, so
// a vault with one new note at its root gives 2.
QStringList notesIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.md")}, QDir::Files);
}
} // namespace

class TestFloatingWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void idleCardIsTheSmallStep();
    void typingSlashOpensDropdownAndGrowsCard();
    void clickBesideCardClosesDropdown();
    void clickOutsideTheCardClosesTheDropdownWithAndWithoutCompositor_data();
    void clickOutsideTheCardClosesTheDropdownWithAndWithoutCompositor();
    void withoutCompositorTheCutFollowsThePulse();
    void cardCastsAShadowOnlyWhereTransparencyShows_data();
    void cardCastsAShadowOnlyWhereTransparencyShows();
    void dragOnCardBackgroundMovesWindow();
    void recentNotesShowResultsAndTabMovesIntoList();
    void clicksBesideTheEditorKeepItsKeyboard_data();
    void clicksBesideTheEditorKeepItsKeyboard();
    void openDropdownTakesTheKeysFromTheList();
    void longDropdownFitsTheCard_data();
    void longDropdownFitsTheCard();
    void newResultsStartAtTheTop();
    void returnOpensSelectedNoteAndHidesWindow();
    void clickOnResultOpensIt();
    void editingAwayTheCommandHidesResults_data();
    void editingAwayTheCommandHidesResults();
    void ctrlReturnCreatesNoteWithSuccessFlash();
    void failingCommandFlashesRedAndKeepsText();
    void flashKeepsTheTextReadable_data();
    void flashKeepsTheTextReadable();
    void secondCtrlReturnWhileRunningOnlyPulses();
    void insertCommandShortcuts_data();
    void insertCommandShortcuts();
    void tabWithoutResultsDoesNothing();
    void emojiShowInAStyledLine();
    void chosenTemplateIsFollowedByASpace();
    void chosenHashtagRunsTheSearch();
    void toastTakesItsOwnClicks();
    void recentChipListsRecentNotes();
    void createNoteChipRunsTheCommand();
    void indexStripComesFromTheBottomWhileBuilding();
    void buildDuringTheStripsRemovalKeepsIt();

private:
    void type(const QString &text);
    void clickToken(Utf16Range range);
    // Through the window system, so the click reaches whatever lies under the point.
    void clickWindowAt(const QPoint &position);
    void grab(const QString &state);
    void waitForResults();
    void waitForStartUpBuild();
    // After the start-up build, for notes written since.
    void rebuildIndex();
    QVariantAnimation *stripAnimation() const;

    // Declared before the window, so that even without cleanup the window would be destroyed
    // first.
    std::unique_ptr<Services> m_services;
    std::unique_ptr<FloatingWindow> m_window;
    // Belongs to the window: it is set in init and must not be used once cleanup has destroyed the
    // window.
    FloatingWindowView *m_view = nullptr;
    // Registered once as the URL handler, so it lives as long as the test object and not just for
    // one test.
    UrlCatcher m_urls;
};

void TestFloatingWindow::initTestCase()
{
    TestSupport::prepareApplication();
    // Most checks read a size or a scale right after a key. The two tests about moving the index
    // strip switch animations on for themselves.
    Theme::setAnimationsEnabled(false);
    // From here on obsidian: links end up in m_urls instead of starting an application.
    QDesktopServices::setUrlHandler(QStringLiteral("obsidian"), &m_urls, "handleUrl");
}

void TestFloatingWindow::init()
{
    // Before the services are made, so that nothing stored by an earlier test reaches the new
    // settings service.
    TestSupport::clearSettings();
    m_urls.urls.clear();
    m_services = std::make_unique<Services>();
    const QString vault = m_services->vault.path();
    // One note at the root and two in folders. Other tests count on this: 3 recent notes, 1 in
    // Daily, 1 file at the top of the vault.
    TestSupport::writeFile(vault, QStringLiteral("Projects/plan.md"), "# Plan\n\nThe plan for #work\n");
    TestSupport::writeFile(vault, QStringLiteral("ideas.md"), "# Ideas\n\nA few ideas\n");
    TestSupport::writeFile(vault, QStringLiteral("Daily/2024-06-01.md"), "# Day\n\nWalked\n");
    m_services->settings.setObsidianFolderPath(vault);

    m_window = std::make_unique<FloatingWindow>(m_services->forWindow());
    m_view = m_window->view();
    m_window->show();
    m_window->activateWindow();
    // A window becomes active some time after it is asked to. Keys and focus checks before that
    // would depend on timing.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTRY_VERIFY(m_view->editor()->hasFocus());
}

void TestFloatingWindow::cleanup()
{
    // The window works with the services, so it has to go while they still exist.
    m_window.reset();
    m_services.reset();
}

void TestFloatingWindow::type(const QString &text)
{
    // Sends one key event per character, so completion and the dropdown react to each of them as
    // they would to a typist. Pasting the text would skip those steps in between.
    QTest::keyClicks(m_view->editor(), text);
}

void TestFloatingWindow::clickToken(Utf16Range range)
{
    // Empty when the range has no place on screen. QVERIFY then marks the test as failed but
    // leaves only this helper, and the test itself carries on.
    const std::optional<QRectF> box = m_view->editor()->rectForRange(range);
    QVERIFY(box);
    // The box is in the coordinates of the viewport, which is also the widget that takes mouse
    // events in a text editor.
    QTest::mouseClick(m_view->editor()->viewport(), Qt::LeftButton, {}, box->center().toPoint());
}

void TestFloatingWindow::clickWindowAt(const QPoint &position)
{
    // The click goes to the window and Qt picks the widget under the point. A click sent straight
    // to a widget would reach it even if another one covered it.
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, position);
}

void TestFloatingWindow::grab(const QString &state)
{
    // Pictures land beside the test program and replace those of the previous run. A picture that
    // cannot be saved fails the test.
    const QString path
        = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("floatingwindow-%1.png").arg(state));
    QVERIFY(m_window->grab().save(path));
}

void TestFloatingWindow::waitForResults()
{
    // The search answers later, through the event loop. The longer limit is for machines on which
    // indexing is slow.
    QTRY_VERIFY_WITH_TIMEOUT(m_view->showSearchResults(), IndexTestHelpers::indexTimeoutMs);
}

void TestFloatingWindow::waitForStartUpBuild()
{
    // The vault service builds the index once it has started.
    QTRY_COMPARE_WITH_TIMEOUT(
        m_services->tagIndex.indexStatus(), IndexStatus::ready(), IndexTestHelpers::indexTimeoutMs);
    // A finished build must also have taken its strip away, or the checks of the card that follow
    // would start from a wrong state.
    QVERIFY(!m_view->indexStrip()->isVisible());
}

void TestFloatingWindow::rebuildIndex()
{
    // The start-up build may still be under way. Waiting for it first makes sure that the build
    // asked for below is a new one, which sees the notes written since.
    waitForStartUpBuild();
    // Runs in the background. The wait below keeps handling events, which blocking on the future
    // would not.
    QFuture<void> build = m_services->tagIndex.buildIndex(m_services->vault.path());
    // A loaded machine can take longer than the default five seconds over the fixture's notes.
    QTRY_VERIFY_WITH_TIMEOUT(build.isFinished(), IndexTestHelpers::indexTimeoutMs);
}

QVariantAnimation *TestFloatingWindow::stripAnimation() const
{
    // Looked up by type among the transition's children, so it relies on the transition having one
    // such animation. Gives null if there is none.
    return m_view->indexStripTransition()->findChild<QVariantAnimation *>();
}

// The card has a fixed width and grows in steps: 164 high when idle, 264 with a short dropdown and
// 484 with results. The window stays at 860 by 600 and leaves clear space around the card, which
// other tests click at (5, 5).
void TestFloatingWindow::idleCardIsTheSmallStep()
{
    QCOMPARE(m_window->size(), QSize(860, 600));
    QCOMPARE(m_view->card()->size(), QSize(800, 164));
    QVERIFY(!m_view->dropdown()->isVisible());
    QVERIFY(!m_view->resultsView()->isVisible());
    QCOMPARE(m_view->editor()->text(), QString());
    grab(QStringLiteral("idle"));
}

void TestFloatingWindow::typingSlashOpensDropdownAndGrowsCard()
{
    type(QStringLiteral("/"));
    QVERIFY(m_view->commandTemplateState().showDropdown());
    QVERIFY(m_view->dropdown()->isVisible());
    // A lone slash matches every command, so the list is complete.
    QCOMPARE(m_view->dropdown()->rows().size(), 3);
    QCOMPARE(m_view->card()->size(), QSize(800, 264));
    grab(QStringLiteral("dropdown"));

    // Down and Return choose a row: the dropdown has the keys while it is open.
    QTest::keyClick(m_view->editor(), Qt::Key_Down);
    QTest::keyClick(m_view->editor(), Qt::Key_Return);
    // A line break would mean that Return had reached the editor instead of the list.
    QVERIFY(!m_view->editor()->text().contains(QLatin1Char('\n')));
    // The first row starts out selected, so one Down leads to the second command.
    QVERIFY(m_view->editor()->text().startsWith(QStringLiteral("/search_notes")));
}

void TestFloatingWindow::clickBesideCardClosesDropdown()
{
    type(QStringLiteral("/"));
    QVERIFY(m_view->commandTemplateState().showDropdown());
    // Sent to the view itself at a point left of and above the card.
    QTest::mouseClick(m_view, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!m_view->commandTemplateState().showDropdown());
    // Closing the list also gives back the 100 pixels that the card had grown by.
    QCOMPARE(m_view->card()->height(), 164);
    // Closed, the area beside the card does nothing.
    QTest::mouseClick(m_view, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(m_view->editor()->text(), QStringLiteral("/"));
}

void TestFloatingWindow::clickOutsideTheCardClosesTheDropdownWithAndWithoutCompositor_data()
{
    QTest::addColumn<bool>("compositing");
    // With a compositor the clear area beside the card takes the click; without one the window
    // is cut to the card and holds the pointer, so the click may land outside the window.
    QTest::newRow("compositor") << true;
    QTest::newRow("no compositor") << false;
}

void TestFloatingWindow::clickOutsideTheCardClosesTheDropdownWithAndWithoutCompositor()
{
    QFETCH(bool, compositing);
    // Puts a fixed answer in place of the question to the desktop, so both cases run on any
    // machine. The value is captured by copy because the shape keeps the function.
    m_window->shape()->setCompositorProbe([compositing] { return compositing; });
    QCOMPARE(m_window->shape()->cutToCard(), !compositing);
    QVERIFY(!m_window->shape()->holdsPointer());
    type(QStringLiteral("/"));
    QVERIFY(m_view->commandTemplateState().showDropdown());
    // The pointer is held only while a list is open and only without a compositor. Held at other
    // times, it would take clicks meant for other programs.
    QCOMPARE(m_window->shape()->holdsPointer(), !compositing);

    // The second point lies 40 pixels left of the window. Only a window that holds the pointer
    // gets to hear of such a click.
    clickWindowAt(compositing ? QPoint(5, 5) : QPoint(-40, 300));
    QVERIFY(!m_view->commandTemplateState().showDropdown());
    QVERIFY(!m_window->shape()->holdsPointer());
    QVERIFY(m_view->editor()->hasFocus());
    // Sent to the window and not to the editor, so the letter arrives only if the editor really
    // has the keyboard: "/" becomes "/n".
    QTest::keyClick(m_window->windowHandle(), Qt::Key_N);
    QCOMPARE(m_view->editor()->text(), QStringLiteral("/n"));
}

void TestFloatingWindow::withoutCompositorTheCutFollowsThePulse()
{
    m_window->shape()->setCompositorProbe([] { return false; });
    // At rest the window is cut to exactly the card.
    QCOMPARE(m_window->mask().boundingRect().size(), QSize(800, 164));
    type(QStringLiteral("/new_note Pulse"));
    QTest::keyClick(m_view->editor(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(m_view->springScale(), FloatingWindowView::pulseScale);
    // The card is drawn 5 % larger about its centre: the cut shows all of it.
    const QRect grown = m_window->mask().boundingRect();
    // 800 by 164 grown by 5 % is 840 by 172.2. One pixel less is accepted for rounding at the
    // edges.
    QVERIFY2(grown.width() >= 839 && grown.height() >= 171,
        qPrintable(QStringLiteral("%1 x %2").arg(grown.width()).arg(grown.height())));
    const QRect card(m_view->card()->mapTo(m_window.get(), QPoint()), m_view->card()->size());
    // QRect::center() works in whole numbers, so two rectangles about the same centre can differ
    // by one.
    QVERIFY(qAbs(grown.center().x() - card.center().x()) <= 1 && qAbs(grown.center().y() - card.center().y()) <= 1);
    // The border shows only after the command has finished, and then the scale and the cut return
    // to their resting size.
    QTRY_VERIFY(m_view->card()->showsAccentBorder());
    QTRY_COMPARE(m_view->springScale(), 1.0);
    QTRY_COMPARE(m_window->mask().boundingRect().size(), QSize(800, 164));
}

void TestFloatingWindow::cardCastsAShadowOnlyWhereTransparencyShows_data()
{
    QTest::addColumn<bool>("compositing");
    QTest::newRow("compositor") << true;
    QTest::newRow("no compositor") << false;
}

void TestFloatingWindow::cardCastsAShadowOnlyWhereTransparencyShows()
{
    QFETCH(bool, compositing);
    m_window->shape()->setCompositorProbe([compositing] { return compositing; });
    // Without a compositor the clear area cannot be see-through, so the shadow is switched off
    // along with it.
    QCOMPARE(m_view->shadowShown(), compositing);
    const QImage image = m_window->grab().toImage();
    const QRect card(m_view->card()->mapTo(m_window.get(), QPoint()), m_view->card()->size());
    const qreal ratio = image.devicePixelRatio();
    // Takes a point in window coordinates and looks it up in device pixels, so the checks hold on
    // scaled displays too.
    const auto alphaAt = [&](QPoint point) { return qAlpha(image.pixel((QPointF(point) * ratio).toPoint())); };
    // QRect::bottom() and right() are the last row and column inside the card, so these points lie
    // just outside it.
    const QPoint below(card.center().x(), card.bottom() + 5);
    const QPoint beside(card.right() + 4, card.center().y());
    if (compositing) {
        // The shadow is asked to be stronger below the card than beside it: more than 20 there,
        // just above 0 here.
        QVERIFY2(alphaAt(below) > 20, qPrintable(QString::number(alphaAt(below))));
        QVERIFY(alphaAt(beside) > 0);
        // It fades out before the window's edge.
        QCOMPARE(alphaAt(QPoint(2, card.center().y())), 0);
    } else {
        QCOMPARE(alphaAt(below), 0);
        QCOMPARE(alphaAt(beside), 0);
    }
    grab(compositing ? QStringLiteral("shadow") : QStringLiteral("no-compositor"));
}

void TestFloatingWindow::dragOnCardBackgroundMovesWindow()
{
    // Offscreen has no window manager to hand the move to: the window follows the pointer.
    const QPoint before = m_window->pos();
    // Five pixels in from the card's corner is bare background, where neither the editor nor a
    // button takes the press.
    const QPoint onCard = m_view->card()->mapTo(m_view, QPoint(5, 5));
    QTest::mousePress(m_view, Qt::LeftButton, {}, onCard);
    QTest::mouseMove(m_view, onCard + QPoint(40, 30));
    QTest::mouseRelease(m_view, Qt::LeftButton, {}, onCard + QPoint(40, 30));
    // The window has moved by exactly the way the pointer went, with no jump at the start.
    QCOMPARE(m_window->pos(), before + QPoint(40, 30));

    // The same movement outside the card must not drag: the position checked at the end is still
    // the one from the first drag.
    const QPoint beside(5, 5);
    QTest::mousePress(m_view, Qt::LeftButton, {}, beside);
    QTest::mouseMove(m_view, beside + QPoint(40, 30));
    QTest::mouseRelease(m_view, Qt::LeftButton, {}, beside + QPoint(40, 30));
    QCOMPARE(m_window->pos(), before + QPoint(40, 30));
}

void TestFloatingWindow::recentNotesShowResultsAndTabMovesIntoList()
{
    m_services->notifications.postInsertCommand(Command::recentNotes);
    // The exact text matters: two spaces after the command, then the folder token and a closing
    // space.
    QCOMPARE(m_view->editor()->text(), QStringLiteral("/recent  $All Folders "));
    waitForResults();
    // All three notes, so folders below the root are covered as well.
    QCOMPARE(m_view->searchResults().size(), 3);
    QCOMPARE(m_view->card()->height(), 484);
    QVERIFY(m_view->resultsView()->isVisible());
    QCOMPARE(m_view->resultsView()->countText(), QStringLiteral("3 notes"));
    grab(QStringLiteral("results"));

    // Tab moves only the selection into the list. The keys below still go to the editor, which
    // passes them on while the list has the focus.
    QTest::keyClick(m_view->editor(), Qt::Key_Tab);
    QVERIFY(m_view->searchResultsHaveFocus());
    QCOMPARE(m_view->selectedSearchResultIndex(), 0);
    QVERIFY(m_view->resultsView()->rows()[0]->isSelected());
    QVERIFY(!m_view->editor()->text().contains(QLatin1Char('\t')));

    QTest::keyClick(m_view->editor(), Qt::Key_Down);
    QTest::keyClick(m_view->editor(), Qt::Key_Down);
    QCOMPARE(m_view->selectedSearchResultIndex(), 2);
    // A further Down on the last row stays there and does not wrap round to the first.
    QTest::keyClick(m_view->editor(), Qt::Key_Down);
    QCOMPARE(m_view->selectedSearchResultIndex(), 2);
    QVERIFY(m_view->resultsView()->rows()[2]->isSelected());
    grab(QStringLiteral("results-selected"));

    QTest::keyClick(m_view->editor(), Qt::Key_Up);
    QTest::keyClick(m_view->editor(), Qt::Key_Up);
    QCOMPARE(m_view->selectedSearchResultIndex(), 0);
    // Up from the first row is the way back to the editor: the index becomes -1 and no row stays
    // marked.
    QTest::keyClick(m_view->editor(), Qt::Key_Up);
    QVERIFY(!m_view->searchResultsHaveFocus());
    QCOMPARE(m_view->selectedSearchResultIndex(), -1);
    QVERIFY(m_view->isFocused());
    for (SearchResultRow *row : m_view->resultsView()->rows())
        QVERIFY(!row->isSelected());
}

void TestFloatingWindow::clicksBesideTheEditorKeepItsKeyboard_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("results header") << "header";
    QTest::newRow("blank area under the rows") << "blank";
    QTest::newRow("card background") << "card";
}

void TestFloatingWindow::clicksBesideTheEditorKeepItsKeyboard()
{
    QFETCH(QString, target);
    m_services->notifications.postInsertCommand(Command::recentNotes);
    waitForResults();
    QScrollArea *list = m_view->resultsView()->scrollArea();
    // The header is the first entry in the layout of the scrolled content and moves with the rows.
    QWidget *header = list->widget()->layout()->itemAt(0)->widget();
    QPoint point;
    if (target == QLatin1String("header"))
        point = header->mapTo(m_window.get(), header->rect().center());
    else if (target == QLatin1String("blank"))
        point = list->viewport()->mapTo(
            m_window.get(), QPoint(list->viewport()->width() / 2, list->viewport()->height() - 10));
    else
        point = m_view->card()->mapTo(m_window.get(), QPoint(CommandCard::width / 2, 4));
    // Guards the test itself: a point outside the window would hit nothing and leave the focus as
    // it was, which would look like success.
    QVERIFY(m_window->rect().contains(point));
    clickWindowAt(point);
    QVERIFY2(m_view->editor()->hasFocus(),
        qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                               : QStringLiteral("none")));
    // Through the window system, to whatever has the keyboard.
    QTest::keyClick(m_window->windowHandle(), Qt::Key_X);
    // The caret is still at the end of the line, so the letter follows the closing space.
    QCOMPARE(m_view->editor()->text(), QStringLiteral("/recent  $All Folders x"));
}

void TestFloatingWindow::openDropdownTakesTheKeysFromTheList()
{
    m_services->notifications.postInsertCommand(Command::recentNotes);
    waitForResults();
    // Puts the focus into the results first, so that there is something for the dropdown to take
    // over.
    QTest::keyClick(m_view->editor(), Qt::Key_Tab);
    QVERIFY(m_view->searchResultsHaveFocus());

    // A click on the folder token opens the folder list: Down and Return now choose a folder.
    clickToken(m_view->editor()->tokenRanges().templateRanges.value(0));
    QCOMPARE(m_view->commandTemplateState().dropdownType(), DropdownType::folder);
    // Opening the list takes the focus off the results. Otherwise Return would open a note instead
    // of choosing a folder.
    QVERIFY(!m_view->searchResultsHaveFocus());
    for (SearchResultRow *row : m_view->resultsView()->rows())
        QVERIFY(!row->isSelected());
    // "All Folders" is the current choice, and one Down from it leads to Daily.
    QTest::keyClick(m_view->editor(), Qt::Key_Down);
    QTest::keyClick(m_view->editor(), Qt::Key_Return);
    // No link was opened and the window is still there, so Return did not reach the results behind
    // the dropdown.
    QVERIFY(m_urls.urls.isEmpty());
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_view->editor()->text(), QStringLiteral("/recent  $Daily "));
    QVERIFY(!m_view->commandTemplateState().showDropdown());
    QCOMPARE(m_view->commandTemplateState().currentFolderName().value_or(QString()), QStringLiteral("Daily"));
    // Choosing a folder starts the search again, which takes a moment. Daily holds a single note.
    QTRY_COMPARE(m_view->searchResults().size(), 1);

    // Tab while a list is open leaves the keyboard with the list.
    clickToken(m_view->editor()->tokenRanges().templateRanges.value(0));
    QVERIFY(m_view->commandTemplateState().showDropdown());
    // There are results to move into at this point, but an open list comes before them.
    QTest::keyClick(m_view->editor(), Qt::Key_Tab);
    QVERIFY(!m_view->searchResultsHaveFocus());
}

void TestFloatingWindow::longDropdownFitsTheCard_data()
{
    QTest::addColumn<bool>("overResults");
    QTest::newRow("tag list") << false;
    QTest::newRow("folder list over the results") << true;
}

void TestFloatingWindow::longDropdownFitsTheCard()
{
    QFETCH(bool, overResults);
    const QString vault = m_services->vault.path();
    QByteArray tags;
    for (int i = 0; i < 30; ++i) {
        // The number is padded to two digits, so 7 gives "Folder 07" and the names sort in the
        // same order as the numbers.
        TestSupport::writeFile(vault, QStringLiteral("Folder %1/note.md").arg(i, 2, 10, QLatin1Char('0')), "x\n");
        tags += " #tag" + QByteArray::number(i);
    }
    TestSupport::writeFile(vault, QStringLiteral("tagged.md"), tags + "\n");
    // These notes were written after the fixture, so the index has to be built again before their
    // tags can be offered.
    rebuildIndex();
    if (overResults) {
        m_services->notifications.postInsertCommand(Command::recentNotes);
        waitForResults();
        clickToken(m_view->editor()->tokenRanges().templateRanges.value(0));
    } else {
        type(QStringLiteral("/search_notes #"));
    }
    QVERIFY(m_view->dropdown()->isVisible());
    // Nineteen steps down from the first row need at least twenty rows.
    QVERIFY(m_view->dropdown()->rows().size() >= 20);

    CommandCard *card = m_view->card();
    QWidget *viewport = m_view->dropdown()->scrollArea()->viewport();
    // The visible part of the list in card coordinates, so that it can be compared with the card,
    // the results and a single row.
    const QRect list(viewport->mapTo(card, QPoint()), viewport->size());
    QVERIFY(card->rect().contains(list));
    if (overResults) {
        QWidget *results = m_view->resultsView()->scrollArea();
        // The card makes room for both: the folder list has to end above the results and not cover
        // them.
        QVERIFY(list.bottom() < results->mapTo(card, QPoint()).y());
    }
    // From index 0, nineteen steps lead to index 19. That row starts out below the visible part,
    // so the list must scroll to it.
    for (int step = 0; step < 19; ++step)
        QTest::keyClick(m_view->editor(), Qt::Key_Down);
    FloatingDropdownRow *selected = nullptr;
    for (FloatingDropdownRow *row : m_view->dropdown()->rows()) {
        if (row->isSelected())
            selected = row;
    }
    QVERIFY(selected);
    QCOMPARE(m_view->dropdown()->rows().indexOf(selected), 19);
    // The whole row has to be visible, not just an edge of it.
    QVERIFY(list.contains(QRect(selected->mapTo(card, QPoint()), selected->size())));
    grab(overResults ? QStringLiteral("dropdown-over-results") : QStringLiteral("dropdown-long"));
}

void TestFloatingWindow::newResultsStartAtTheTop()
{
    // With the fixture this is more notes than the results area shows at once.
    for (int i = 0; i < 12; ++i)
        TestSupport::writeFile(m_services->vault.path(), QStringLiteral("note %1.md").arg(i), "x\n");
    m_services->notifications.postInsertCommand(Command::recentNotes);
    waitForResults();
    // Tab selects row 0 and nine steps down lead to row 9, which takes the list away from its top.
    QTest::keyClick(m_view->editor(), Qt::Key_Tab);
    for (int step = 0; step < 9; ++step)
        QTest::keyClick(m_view->editor(), Qt::Key_Down);
    QScrollBar *bar = m_view->resultsView()->scrollArea()->verticalScrollBar();
    // Without this the last check would prove nothing, as a list that never moved is at 0 too.
    QVERIFY(bar->value() > 0);

    const QList<NoteSearchResult> before = m_view->searchResults();
    m_services->notifications.postInsertCommand(Command::recentNotes);
    // The notes are the same both times, but a new search gives its results new ids. That is how
    // the test knows that the second set has arrived. value(0) gives a default result while the
    // list is empty, where an index would fail.
    QTRY_VERIFY(m_view->searchResults().value(0).id != before.value(0).id);
    QVERIFY(m_view->resultsView()->isVisible());
    QCOMPARE(bar->value(), 0);
}

void TestFloatingWindow::returnOpensSelectedNoteAndHidesWindow()
{
    m_services->notifications.postInsertCommand(Command::recentNotes);
    waitForResults();
    QTest::keyClick(m_view->editor(), Qt::Key_Tab);
    QTest::keyClick(m_view->editor(), Qt::Key_Down);
    // Tab gives row 0 and Down row 1. Copied before Return, so it does not depend on what happens
    // to the list afterwards.
    const NoteSearchResult chosen = m_view->searchResults()[1];
    // Set up before the key, since a spy records only what is emitted after it was made.
    QSignalSpy hidden(m_window.get(), &FloatingWindow::hiddenAfterOpening);

    QTest::keyClick(m_view->editor(), Qt::Key_Return);
    QCOMPARE(m_urls.urls.size(), 1);
    QCOMPARE(m_urls.urls[0].scheme(), QStringLiteral("obsidian"));
    QCOMPARE(m_urls.urls[0].host(), QStringLiteral("open"));
    // The path is percent-encoded inside the link, so it is decoded before it is compared with the
    // path of the note.
    QCOMPARE(QUrlQuery(m_urls.urls[0]).queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded), chosen.filePath);
    // Hiding may come after the link has been handed over, so this waits. The signal must then
    // have been sent exactly once.
    QTRY_VERIFY(!m_window->isVisible());
    QCOMPARE(hidden.count(), 1);
    // Nothing is lost while hidden: text and results are there when the window comes back.
    QVERIFY(!m_view->editor()->text().contains(QLatin1Char('\n')));
    // Showing the window again must neither clear the line nor need a new search.
    m_window->show();
    QCOMPARE(m_view->editor()->text(), QStringLiteral("/recent  $All Folders "));
    QCOMPARE(m_view->searchResults().size(), 3);
}

void TestFloatingWindow::clickOnResultOpensIt()
{
    m_services->notifications.postInsertCommand(Command::recentNotes);
    waitForResults();
    SearchResultRow *row = m_view->resultsView()->rows()[2];
    // One click is enough, with no selection beforehand.
    QTest::mouseClick(row, Qt::LeftButton);
    QCOMPARE(m_urls.urls.size(), 1);
    // The row can still be asked for its result after the click: opening hides the window but
    // keeps the list.
    QCOMPARE(
        QUrlQuery(m_urls.urls[0]).queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded), row->result().filePath);
    QTRY_VERIFY(!m_window->isVisible());
}

void TestFloatingWindow::editingAwayTheCommandHidesResults_data()
{
    QTest::addColumn<bool>("replaceLine");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("listShown");
    QTest::newRow("no command left") << true << "plain words" << false;
    // Blanks alone do not count as a query, so the results go even though a search command is in
    // the line.
    QTest::newRow("search without query") << true << "/search_notes   " << false;
    // Text after the folder token leaves the recent command intact, and the list stays.
    QTest::newRow("recent kept") << false << "x" << true;
}

void TestFloatingWindow::editingAwayTheCommandHidesResults()
{
    QFETCH(bool, replaceLine);
    QFETCH(QString, typed);
    QFETCH(bool, listShown);
    m_services->notifications.postInsertCommand(Command::recentNotes);
    waitForResults();
    // Moves the selection to row 0, so that its return to -1 can be seen. Typing still reaches the
    // editor from there.
    QTest::keyClick(m_view->editor(), Qt::Key_Tab);
    if (replaceLine)
        QTest::keySequence(m_view->editor(), QKeySequence::SelectAll);
    type(typed);
    QCOMPARE(m_view->showSearchResults(), listShown);
    QCOMPARE(m_view->resultsView()->isVisible(), listShown);
    if (!listShown) {
        QVERIFY(m_view->searchResults().isEmpty());
        QCOMPARE(m_view->selectedSearchResultIndex(), -1);
        // The new text may itself open a dropdown, so the height that remains depends on it: 264
        // with one and 164 without.
        QCOMPARE(m_view->card()->height(), m_view->commandTemplateState().showDropdown() ? 264 : 164);
    }
}

void TestFloatingWindow::ctrlReturnCreatesNoteWithSuccessFlash()
{
    type(QStringLiteral("/new_note"));
    // The command completes itself as soon as its last letter is typed. No space follows the
    // template, so the next text brings its own.
    QCOMPARE(m_view->editor()->text(), QStringLiteral("/new_note  $Default"));
    type(QStringLiteral(" Buy milk"));
    // A list still open here would get the Return key.
    QVERIFY(!m_view->commandTemplateState().showDropdown());

    QTest::keyClick(m_view->editor(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(m_view->springScale(), FloatingWindowView::pulseScale);
    // The note is written in the background, so the flash comes later than the pulse.
    QTRY_VERIFY(m_view->card()->showsAccentBorder());
    QVERIFY(m_view->card()->showsAccentBackground());
    QCOMPARE(m_view->card()->targetBackgroundColor(), CommandCard::successBackground());
    QVERIFY(m_window->isVisible());
    // Success empties the line for the next command. The failing case keeps it.
    QCOMPARE(m_view->editor()->text(), QString());
    QCOMPARE(m_services->toasts.currentToast()->message(), QStringLiteral("Note created successfully!"));
    grab(QStringLiteral("flash-success"));
    // The toast sits at the bottom of the card.
    QTRY_VERIFY(!m_view->card()->showsAccentBorder());
    // Looked up only once the flash is over. It is the view that belongs to the toast checked
    // above.
    ToastView *toast = m_view->toastContainer()->currentToastView();
    QVERIFY(toast);
    QCOMPARE(toast->toast().message(), QStringLiteral("Note created successfully!"));
    QCOMPARE(m_view->toastContainer()->geometry(), m_view->card()->geometry());
    // The toast slides in, so its place is waited for. The last row inside a card of height 164 is
    // 163, hence the 1.
    QTRY_COMPARE(toast->mapTo(m_view->toastContainer(), toast->rect().bottomLeft()).y(), m_view->card()->height() - 1);
    grab(QStringLiteral("toast"));

    const QStringList created = notesIn(m_services->vault.path());
    // ideas.md and the new note: the new one was made at the root of the vault.
    QCOMPARE(created.size(), 2);
    const QString note = created.filter(QStringLiteral("Buy milk")).value(0);
    QVERIFY2(!note.isEmpty(), qPrintable(created.join(", ")));
    // The typed text has to be in the note itself and not only in its file name.
    QVERIFY(QString::fromUtf8(TestSupport::readFile(m_services->vault.filePath(note))).contains("Buy milk"));

    // The card returns to its normal size and loses its tint, ready for the next command.
    QTRY_COMPARE(m_view->springScale(), 1.0);
    QVERIFY(!m_view->card()->showsAccentBackground());
}

void TestFloatingWindow::failingCommandFlashesRedAndKeepsText()
{
    // Text without a command cannot be run, which makes it a dependable way to fail.
    type(QStringLiteral("just some words"));
    QTest::keyClick(m_view->editor(), Qt::Key_Return, Qt::ControlModifier);
    QTRY_VERIFY(m_view->card()->showsErrorBorder());
    QVERIFY(m_view->card()->showsErrorBackground());
    QCOMPARE(m_view->card()->targetBorderColor(), QColor(255, 59, 48));
    // The user can correct the line instead of typing it again.
    QCOMPARE(m_view->editor()->text(), QStringLiteral("just some words"));
    grab(QStringLiteral("flash-failure"));
    QTRY_VERIFY(!m_view->card()->showsErrorBorder());
    // Only ideas.md is there, so the failed run left no file behind.
    QCOMPARE(notesIn(m_services->vault.path()).size(), 1);
}

void TestFloatingWindow::flashKeepsTheTextReadable_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("succeeded");
    QTest::newRow("light, success") << false << true;
    QTest::newRow("light, failure") << false << false;
    QTest::newRow("dark, success") << true << true;
    QTest::newRow("dark, failure") << true << false;
}

void TestFloatingWindow::flashKeepsTheTextReadable()
{
    QFETCH(bool, dark);
    QFETCH(bool, succeeded);
    if (dark) {
        // Starts from the application's colours and replaces just the window and text roles that
        // matter here.
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(30, 30, 30));
        palette.setColor(QPalette::WindowText, QColor(235, 235, 235));
        palette.setColor(QPalette::Base, QColor(40, 40, 40));
        palette.setColor(QPalette::Text, QColor(235, 235, 235));
        // Set before the command runs, so the flash colour is worked out for the dark window.
        m_window->setPalette(palette);
    }
    type(succeeded ? QStringLiteral("/new_note Readable") : QStringLiteral("no command here"));
    QTest::keyClick(m_view->editor(), Qt::Key_Return, Qt::ControlModifier);
    QTRY_VERIFY(succeeded ? m_view->card()->showsAccentBackground() : m_view->card()->showsErrorBackground());
    const QColor flash = m_view->card()->targetBackgroundColor();
    const QColor pale = succeeded ? CommandCard::successBackground() : CommandCard::failureBackground();
    // The flash may be lighter or darker than the pale colour to suit the theme, but its hue may
    // move by no more than 2 degrees, so success and failure still look different.
    QVERIFY2(qAbs(flash.hslHue() - pale.hslHue()) <= 2, qPrintable(QString::number(flash.hslHue())));
    // Measured against the editor's own text colour, which is what has to stay readable while the
    // card is tinted.
    const double contrast = Pixels::contrast(m_view->editor()->palette().color(QPalette::Text), flash);
    QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
    grab(QStringLiteral("flash-%1-%2").arg(succeeded ? "success" : "failure", dark ? "dark" : "light"));
}

void TestFloatingWindow::secondCtrlReturnWhileRunningOnlyPulses()
{
    type(QStringLiteral("/new_note Once"));
    QTest::keyClick(m_view->editor(), Qt::Key_Return, Qt::ControlModifier);
    // Called before the event loop has run again, so the first command cannot have reported back
    // yet and the second request meets it still running.
    m_view->handleCommandEnter();
    QCOMPARE(m_view->springScale(), FloatingWindowView::pulseScale);
    QTRY_VERIFY(m_view->card()->showsAccentBorder());
    QVERIFY(!m_view->card()->showsErrorBorder());
    QTRY_VERIFY(!m_view->card()->showsAccentBorder());
    // Checked again after the flash: a second run against the emptied line would show up here as a
    // late error.
    QVERIFY(!m_view->card()->showsErrorBorder());
    // ideas.md and one new note. Two runs would have left three files.
    QCOMPARE(notesIn(m_services->vault.path()).size(), 2);
}

void TestFloatingWindow::insertCommandShortcuts_data()
{
    QTest::addColumn<QString>("before");
    // The command as a number, which is turned back into a Command when it is posted.
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("after");
    // An inserted command ends with a space after its template, unlike the typed one, so the title
    // can follow at once.
    QTest::newRow("Ctrl+1 on an empty line") << "" << int(Command::newNote) << "/new_note  $Default ";
    // Existing text is kept and parted from the command by one space.
    QTest::newRow("Ctrl+1 after text") << "buy milk" << int(Command::newNote) << "buy milk /new_note  $Default ";
    QTest::newRow("Ctrl+2 on an empty line") << "" << int(Command::searchNotes) << "/search_notes ";
    QTest::newRow("Ctrl+2 after text") << "hello" << int(Command::searchNotes) << "hello /search_notes ";
    // The recent command takes no text from the user, so the old line is dropped.
    QTest::newRow("Ctrl+3 replaces the line") << "anything" << int(Command::recentNotes) << "/recent  $All Folders ";
}

void TestFloatingWindow::insertCommandShortcuts()
{
    QFETCH(QString, before);
    QFETCH(int, command);
    QFETCH(QString, after);
    // An empty string sends no key at all, so those rows start from an untouched line.
    type(before);
    m_services->notifications.postInsertCommand(Command(Command::Value(command)));
    QCOMPARE(m_view->editor()->text(), after);
    // The editor and the state behind it hold the text separately and have to agree after an
    // insertion.
    QCOMPARE(m_view->commandTemplateState().text(), after);
    QVERIFY(m_view->isFocused());
    // The template must be chosen in the state as well and not merely named in the line, since
    // running the command depends on it.
    if (command == Command::newNote)
        QCOMPARE(m_view->commandTemplateState().currentTemplate()->name, QStringLiteral("Default"));
    if (command == Command::recentNotes)
        waitForResults();
}

void TestFloatingWindow::tabWithoutResultsDoesNothing()
{
    type(QStringLiteral("abc"));
    QTest::keyClick(m_view->editor(), Qt::Key_Tab);
    // Tab is swallowed: it adds no character, and the checks below show that it does not move the
    // focus either.
    QCOMPARE(m_view->editor()->text(), QStringLiteral("abc"));
    QVERIFY(!m_view->searchResultsHaveFocus());
    QVERIFY(m_view->editor()->hasFocus());
}

void TestFloatingWindow::emojiShowInAStyledLine()
{
    // The only colour in these lines is the emoji's: no token is in them.
    const auto colouredPixels = [this] {
        const QImage image = m_view->editor()->viewport()->grab().toImage();
        int coloured = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Black, white and gray have no saturation, so ordinary text is left out and only
                // strong, bright colours count.
                coloured += pixel.hsvSaturation() > 120 && pixel.value() > 120 ? 1 : 0;
            }
        }
        return coloured;
    };
    // Pasted: the key simulation has no emoji.
    m_view->editor()->insertPlainText(QString::fromUtf8("a b l \U0001F389 x"));
    // The unstyled line gives the measure for the styled one, so the test does not depend on how
    // an emoji font draws the picture.
    const int plain = colouredPixels();
    // A font without colour emoji would fail here, before the comparison.
    QVERIFY(plain > 20);
    QTest::keySequence(m_view->editor(), QKeySequence::SelectAll);
    // The same emoji after struck-out text and a link, so that the line goes through the styled
    // way of drawing.
    m_view->editor()->insertPlainText(QString::fromUtf8("a ~~g~~ b [l](h) \U0001F389 x"));
    // Half the count is enough, as the emoji may sit or scale a little differently. Losing its
    // colour would bring the count close to 0.
    QVERIFY2(colouredPixels() > plain / 2, qPrintable(QString::number(colouredPixels())));
    grab(QStringLiteral("emoji-styled"));
}

void TestFloatingWindow::chosenTemplateIsFollowedByASpace()
{
    type(QStringLiteral("/new"));
    // "/new" leaves the note command selected, and Return completes both the command and its
    // template.
    QTest::keyClick(m_view->editor(), Qt::Key_Return);
    QCOMPARE(m_view->editor()->text(), QStringLiteral("/new_note  $Default "));
    // Typed without a space in front. If the chosen template were not followed by one, the title
    // would run into the template's name.
    type(QStringLiteral("Idea for dinner"));
    QTest::keyClick(m_view->editor(), Qt::Key_Return, Qt::ControlModifier);
    QTRY_VERIFY(m_view->card()->showsAccentBorder());
    const QStringList created = notesIn(m_services->vault.path()).filter(QStringLiteral("Idea for dinner"));
    QCOMPARE(created.size(), 1);
    // The title is complete and comes first in the file name, with a separator and more text after
    // it.
    QVERIFY2(created[0].startsWith(QStringLiteral("Idea for dinner - ")), qPrintable(created[0]));
}

void TestFloatingWindow::chosenHashtagRunsTheSearch()
{
    // "workshop" begins with "work", so the typed "#work" offers this tag as well as the one from
    // the fixture.
    TestSupport::writeFile(m_services->vault.path(), QStringLiteral("workshop.md"), "Tools #workshop\n");
    rebuildIndex();
    type(QStringLiteral("/search_notes #work"));
    FloatingDropdownRow *workshop = nullptr;
    for (FloatingDropdownRow *row : m_view->dropdown()->rows()) {
        // hashtag() is empty for items of other kinds, so it is tested before its tag is read.
        if (row->item().hashtag() && row->item().hashtag()->tag == QStringLiteral("workshop"))
            workshop = row;
    }
    QVERIFY(workshop);
    QTest::mouseClick(workshop, Qt::LeftButton);
    QCOMPARE(m_view->editor()->text(), QStringLiteral("/search_notes #workshop "));
    // No further key: the results are those of the chosen tag, not of the typed "#work".
    QTRY_COMPARE(m_view->searchResults().size(), 1);
    // The file name is given without its extension.
    QCOMPARE(m_view->searchResults()[0].fileName, QStringLiteral("workshop"));
}

void TestFloatingWindow::toastTakesItsOwnClicks()
{
    type(QStringLiteral("words"));
    CommandShortcutButton *recent = nullptr;
    // The chips are told apart by their command, so the test does not depend on their order.
    for (CommandShortcutButton *chip : m_view->shortcutsRow()->findChildren<CommandShortcutButton *>()) {
        if (chip->command() == Command::recentNotes)
            recent = chip;
    }
    QVERIFY(recent);
    // Worked out anew on each call, because the card can change its height and move the chip.
    const auto chipCentre = [&] { return recent->mapTo(m_window.get(), recent->rect().center()); };

    m_services->toasts.showWarning(QStringLiteral("Please enter a search query"));
    // Guarded, because the view is destroyed when its toast goes, and the wait below could
    // otherwise read a deleted one.
    QPointer<ToastView> toast = m_view->toastContainer()->currentToastView();
    QVERIFY(toast);
    // The toast slides in. A click before it covers the chip would reach the chip.
    QTRY_VERIFY(toast && QRect(toast->mapTo(m_window.get(), QPoint()), toast->size()).contains(chipCentre()));
    // The banner lies over the chip: a click on it is the banner's, and it goes.
    clickWindowAt(chipCentre());
    QVERIFY(!m_services->toasts.currentToast());
    // An unchanged line shows that the click did not go through to the chip beneath.
    QCOMPARE(m_view->editor()->text(), QStringLiteral("words"));

    m_services->toasts.showWarning(QStringLiteral("Please enter a search query"));
    toast = m_view->toastContainer()->currentToastView();
    QVERIFY(toast);
    // Waits for the resting place first, since the position of the close button is read only once
    // and a moving button would be missed.
    QTRY_COMPARE(toast->mapTo(m_view->toastContainer(), toast->rect().bottomLeft()).y(), m_view->card()->height() - 1);
    QWidget *close = toast->closeButton();
    clickWindowAt(close->mapTo(m_window.get(), close->rect().center()));
    QVERIFY(!m_services->toasts.currentToast());
    // The toast is gone from the manager at once, but its view stays a little longer and could
    // still take clicks.
    QCOMPARE(m_view->editor()->text(), QStringLiteral("words"));
    // Gone, the banner no longer stands in the way of the chip.
    QTRY_VERIFY(!m_view->toastContainer()->currentToastView());
    clickWindowAt(chipCentre());
    QCOMPARE(m_view->editor()->text(), QStringLiteral("/recent  $All Folders "));
    waitForResults();
}

void TestFloatingWindow::recentChipListsRecentNotes()
{
    type(QStringLiteral("words"));
    CommandShortcutButton *recent = nullptr;
    for (CommandShortcutButton *chip : m_view->shortcutsRow()->findChildren<CommandShortcutButton *>()) {
        if (chip->command() == Command::recentNotes)
            recent = chip;
    }
    QVERIFY(recent);
    // The chip replaces the typed words, just as the shortcut does.
    QTest::mouseClick(recent, Qt::LeftButton);
    QCOMPARE(m_view->editor()->text(), QStringLiteral("/recent  $All Folders "));
    waitForResults();
    QCOMPARE(m_view->searchResults().size(), 3);
}

void TestFloatingWindow::createNoteChipRunsTheCommand()
{
    type(QStringLiteral("/new_note From the chip"));
    auto *createNote = m_view->shortcutsRow()->findChild<CreateNoteInlineButton *>();
    QVERIFY(createNote);
    QTest::mouseClick(createNote, Qt::LeftButton);
    // The chip goes the same way as Ctrl+Return: the pulse at once, the flash when the note is
    // done.
    QCOMPARE(m_view->springScale(), FloatingWindowView::pulseScale);
    QTRY_VERIFY(m_view->card()->showsAccentBorder());
    QTRY_COMPARE(notesIn(m_services->vault.path()).filter(QStringLiteral("From the chip")).size(), 1);
    QCOMPARE(m_view->editor()->text(), QString());
}

void TestFloatingWindow::indexStripComesFromTheBottomWhileBuilding()
{
    // Comes before the animations are switched on, so the strip of the start-up build is gone and
    // cannot mix with the one looked at here.
    waitForStartUpBuild();
    Theme::setAnimationsEnabled(true);
    // A failing check returns early. The guard switches the animations off on that way out too, so
    // later tests are not affected.
    auto animationsOff = qScopeGuard([] { Theme::setAnimationsEnabled(false); });
    QWidget *strip = m_view->indexStrip();
    EdgeFadeTransition *transition = m_view->indexStripTransition();
    QVERIFY(!strip->isVisible());

    // The strip appears during this call, before the event loop runs, so its first frame can be
    // checked below.
    QFuture<void> build = m_services->tagIndex.buildIndex(m_services->vault.path());
    // In its place at the card's foot (12 in from the sides and the bottom), drawn one strip
    // lower and transparent; the card keeps its height.
    QVERIFY(strip->isVisible());
    // The geometry is already the final one. The movement is only in how the strip is drawn, so
    // the layout of the card is not disturbed.
    QCOMPARE(strip->geometry().bottom(), m_view->card()->rect().bottom());
    QCOMPARE(m_view->indexStatusView()->geometry(), strip->rect().adjusted(12, 0, -12, -12));
    QCOMPARE(transition->offset(), QPointF(0, strip->height()));
    QCOMPARE(transition->opacity(), 0.0);
    QCOMPARE(m_view->card()->size(), QSize(800, 164));

    // Half-way it has risen by half its height; the strip inside does not move on its own.
    QVariantAnimation *animation = stripAnimation();
    // Stopped first, so that the time set next stays put while the offset is read.
    animation->pause();
    animation->setCurrentTime(EdgeFadeTransition::durationMs / 2);
    // Half the time gives half the way, so a strip 40 high would be drawn 20 lower.
    QCOMPARE(transition->offset(), QPointF(0, strip->height() / 2.0));
    // The effect sits on the outer strip alone. A second one inside would fade or move the content
    // twice.
    QVERIFY(!m_view->indexStatusView()->graphicsEffect());
    grab(QStringLiteral("index-strip-half-way"));
    animation->resume();

    IndexTestHelpers::waitFor(build);
    QTRY_VERIFY(!strip->isVisible());
    // The effect is taken off after use, so it does not linger on the hidden strip.
    QVERIFY(!strip->graphicsEffect());
    QCOMPARE(m_view->card()->size(), QSize(800, 164));
}

void TestFloatingWindow::buildDuringTheStripsRemovalKeepsIt()
{
    waitForStartUpBuild();
    Theme::setAnimationsEnabled(true);
    auto animationsOff = qScopeGuard([] { Theme::setAnimationsEnabled(false); });
    QWidget *strip = m_view->indexStrip();
    // Made after the start-up build, so it counts only the changes caused by the two builds below.
    QSignalSpy visibility(m_view->indexStripTransition(), &EdgeFadeTransition::visibilityChanged);
    // The removal is held as soon as the build is over, so that the next build starts during it.
    bool removing = false;
    // Connected after the window was built. Qt calls directly connected slots in the order of
    // connection, so the window has already begun the removal when this pauses it.
    connect(&m_services->tagIndex, &TagIndexService::isIndexingChanged, this, [&](bool indexing) {
        // Acts on the first end of a build only. The second removal has to run through, or the
        // strip would never go.
        if (!indexing && !removing) {
            removing = true;
            stripAnimation()->pause();
        }
    });

    QFuture<void> first = m_services->tagIndex.buildIndex(m_services->vault.path());
    IndexTestHelpers::waitFor(first);
    QTRY_VERIFY(removing);
    // The removal has begun but is held, so the strip is still on screen when the next build
    // starts.
    QVERIFY(strip->isVisible());

    QFuture<void> second = m_services->tagIndex.buildIndex(m_services->vault.path());
    QVERIFY(strip->isVisible());
    // The new build must take over the paused animation and turn it round: running again, now
    // towards fully shown.
    QCOMPARE(stripAnimation()->state(), QAbstractAnimation::Running);
    QCOMPARE(stripAnimation()->endValue().toReal(), 1.0);
    IndexTestHelpers::waitFor(second);
    QTRY_VERIFY(!strip->isVisible());
    // Shown once and hidden once: the strip never went away between the two builds.
    QCOMPARE(visibility.size(), 2);
    QCOMPARE(visibility.at(0).first().toBool(), true);
    QCOMPARE(visibility.at(1).first().toBool(), false);
}

QTEST_MAIN(TestFloatingWindow)
#include "tst_floatingwindow.moc"
