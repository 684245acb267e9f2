// Choosing suggestions, clicking tokens, the selection keys and running the line.
#include "CommandLineFixture.h"

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <memory>

// Registers the drop-down kind with Qt's meta-type system, which a QVariant needs to carry a value
// of this type.
Q_DECLARE_METATYPE(DropdownType)

namespace {
// The character lies outside the basic plane, so it fills two UTF-16 units in a QString. The
// ranges handed to the click handlers count units: with the blank after the emoji, the next token
// starts at 3, not 2.
QString emoji()
{
    return QString::fromUtf8("\U0001F4DD");
}
} // namespace

// Qt Test calls the private slots itself, with init() before and cleanup() after each data row. A
// slot ending in _data fills the rows for the slot of the same name without the ending.
class TestCommandTemplateStateSelection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void choosingACommand_data();
    void choosingACommand();
    void choosingRecentListsTheVault();
    void choosingATemplate_data();
    void choosingATemplate();
    void choosingAFolderRunsRecent_data();
    void choosingAFolderRunsRecent();
    void choosingAHashtag_data();
    void choosingAHashtag();
    void clickedRangeOutsideTheTextIsIgnored();
    void commandClickListsEveryCommand();
    void parameterClickInARecentLineOffersFolders();
    void hashtagClickListsTheTwentyMostUsed();
    void hashtagClickWithoutTagsStaysClosed();

    void arrowKeysMoveWithoutWrapping();
    void keysOnAnEmptyOrClosedList();
    void returnChoosesTheSelectedRow();

    void executeCreatesTheNamedNote();
    void executeFindsTheFirstCommand();
    void executeWithoutCommandDoesNothing();
    void executeSearchWithoutQueryKeepsTheLine();
    void executeTwiceCreatesOneNote();
    void executeKeepsWhatWasTypedMeanwhile();

private:
    void indexTags(int count);
    // Made anew by init() for every test function and data row, so each one works on its own
    // fixture object.
    std::unique_ptr<CommandLineFixture> f;
};

void TestCommandTemplateStateSelection::initTestCase()
{
    TestSupport::prepareApplication();
}

void TestCommandTemplateStateSelection::init()
{
    f = std::make_unique<CommandLineFixture>();
}

void TestCommandTemplateStateSelection::cleanup()
{
    // Vault work still running on a worker must end before the services it uses go.
    QThreadPool::globalInstance()->waitForDone();
    f.reset();
}

void TestCommandTemplateStateSelection::indexTags(int count)
{
    // Tag i is carried by i + 1 notes, so the most used tags have the highest numbers.
    QList<QPair<QString, QByteArray>> notes;
    for (int note = 0; note < count; ++note) {
        QByteArray content;
        // With count 25, note 0 carries only #tag24 and note 24 carries #tag00 to #tag24. That
        // puts #tag24 in 25 notes and #tag05 in 6. Numbers are padded to two digits, so 3 gives
        // #tag03.
        for (int tag = count - 1 - note; tag < count; ++tag)
            content += QStringLiteral("#tag%1 ").arg(tag, 2, 10, QLatin1Char('0')).toUtf8();
        notes.append({QStringLiteral("tags%1.md").arg(note), content + '\n'});
    }
    f->indexNotes(notes);
}

void TestCommandTemplateStateSelection::choosingACommand_data()
{
    QTest::addColumn<QString>("line");
    // A clicked command token as location and length; none for the typed form.
    QTest::addColumn<QList<qsizetype>>("clicked");
    // QFETCH needs exactly the type named here, so the rows cast with int() and the test casts
    // back to Command::Value.
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QString>("expectedTemplate");

    // Choosing /new_note also puts a template parameter two blanks behind it and makes that
    // template the current one.
    QTest::newRow("typed /new") << "/new" << QList<qsizetype> {} << int(Command::newNote) << "/new_note  $Meeting "
                                << "Meeting";
    QTest::newRow("typed after words") << "buy milk /se" << QList<qsizetype> {} << int(Command::searchNotes)
                                       << "buy milk /search_notes "
                                       << "";
    QTest::newRow("typed /se") << "/se" << QList<qsizetype> {} << int(Command::searchNotes) << "/search_notes "
                               << "";
    // Leaving /new_note for /recent drops the $Meeting parameter. No folder parameter is added
    // here, unlike in a line where /recent is the only command.
    QTest::newRow("typed, leaving /new_note") << "idea /new_note  $Meeting /rec" << QList<qsizetype> {}
                                              << int(Command::recentNotes) << "idea /new_note /recent "
                                              << "";
    // The range covers "/new_note", 9 units. One blank comes with the chosen command and the two
    // old ones stay, hence three before $Meeting.
    QTest::newRow("clicked /new_note keeps its template") << "/new_note  $Meeting notes" << QList<qsizetype> {0, 9}
                                                          << int(Command::newNote) << "/new_note   $Meeting notes"
                                                          << "Meeting";
    QTest::newRow("clicked search becomes a note")
        << "/search_notes cats" << QList<qsizetype> {0, 13} << int(Command::newNote) << "/new_note  $Meeting cats"
        << "Meeting";
    // The parameter belongs to /new_note and goes with it; only the user's own word is left behind
    // the new command.
    QTest::newRow("clicked /new_note becomes a search")
        << "/new_note  $Meeting cats" << QList<qsizetype> {0, 9} << int(Command::searchNotes) << "/search_notes cats"
        << "";
    // The token starts at 3: two units for the emoji and one for the blank.
    QTest::newRow("clicked after an emoji") << emoji() + " /search_notes x" << QList<qsizetype> {3, 13}
                                            << int(Command::newNote) << emoji() + " /new_note  $Meeting x"
                                            << "Meeting";
}

void TestCommandTemplateStateSelection::choosingACommand()
{
    QFETCH(QString, line);
    QFETCH(QList<qsizetype>, clicked);
    QFETCH(int, chosen);
    QFETCH(QString, expectedText);
    QFETCH(QString, expectedTemplate);

    f->edit(line);
    // An empty list means the typed form: no click is reported, and the choice replaces the token
    // at the end of the line. A clicked row passes its range and the text it covers, cut from the
    // same line.
    if (!clicked.isEmpty())
        f->state.handleCommandClick({clicked.at(0), clicked.at(1)}, line.mid(clicked.at(0), clicked.at(1)));
    f->state.selectItem(Command(static_cast<Command::Value>(chosen)));

    QCOMPARE(f->state.text(), expectedText);
    // The state rewrote the line itself and the flag must say so.
    // executeKeepsWhatWasTypedMeanwhile() checks the opposite, a line left alone.
    QVERIFY(f->state.forceTextUpdate());
    QCOMPARE(f->state.dropdownType(), DropdownType::none);
    // A range that outlived the choice could send the next choice to a token that is no longer
    // there.
    QVERIFY(!f->state.clickedCommandRange());
    QCOMPARE(f->state.currentTemplate() ? f->state.currentTemplate()->name : QString(), expectedTemplate);
    if (chosen == Command::recentNotes) {
        // Draining the pool and then the event queue lets a listing started by mistake reach
        // deliveredResults. Without both steps the empty list would prove little.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QVERIFY2(f->deliveredResults.isEmpty(), "/recent chosen to leave /new_note runs nothing");
    }
}

// Takes the typed and then the clicked way within one fixture. Both must end in the same line,
// with the parameter for the whole vault filled in and the listing started by the choice alone.
void TestCommandTemplateStateSelection::choosingRecentListsTheVault()
{
    TestSupport::writeFile(f->vaultPath(), QStringLiteral("Projects/plan.md"), "plan\n");
    for (const bool clicked : {false, true}) {
        // The first pass leaves its list behind, so the second has to start from none to count
        // only its own delivery.
        f->deliveredResults.clear();
        if (clicked) {
            f->edit(QStringLiteral("/search_notes"));
            f->state.handleCommandClick({0, 13}, QStringLiteral("/search_notes"));
        } else {
            f->type(QStringLiteral("/rec"));
        }
        f->state.selectItem(Command(Command::recentNotes));
        QCOMPARE(f->state.text(), QStringLiteral("/recent  $All Folders "));
        QCOMPARE(f->state.currentFolderName(), QStringLiteral("All Folders"));
        QCOMPARE(f->state.dropdownType(), DropdownType::none);
        // The listing ends later, so the comparison is retried while events are handled. The note
        // lies in a sub-folder and is still found; its name comes without folder and extension.
        QTRY_COMPARE(f->deliveredResults, QList<QStringList> {QStringList {QStringLiteral("plan")}});
        f->edit(QString());
    }
}

void TestCommandTemplateStateSelection::choosingATemplate_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<qsizetype>>("clicked");
    QTest::addColumn<QString>("expectedText");

    QTest::newRow("typed") << "/new_note  $Dai" << QList<qsizetype> {} << "/new_note  $Daily Note ";
    // "/new_note" and two blanks take 11 units and "$Meeting" is 8 long. Text already follows the
    // clicked token, so no blank is added, while the typed row gains one at the end.
    QTest::newRow("clicked") << "/new_note  $Meeting notes" << QList<qsizetype> {11, 8}
                             << "/new_note  $Daily Note notes";
    // Emoji 2, blank 1, command 9 and two blanks give 14.
    QTest::newRow("clicked after an emoji")
        << emoji() + " /new_note  $Meeting x" << QList<qsizetype> {14, 8} << emoji() + " /new_note  $Daily Note x";
}

void TestCommandTemplateStateSelection::choosingATemplate()
{
    QFETCH(QString, line);
    QFETCH(QList<qsizetype>, clicked);
    QFETCH(QString, expectedText);

    f->edit(line);
    if (!clicked.isEmpty()) {
        f->state.handleTemplateClick({clicked.at(0), clicked.at(1)}, line.mid(clicked.at(0), clicked.at(1)));
        QCOMPARE(f->state.dropdownType(), DropdownType::template_);
        QCOMPARE(f->rowNames(), (QStringList {"Default", "Meeting", "Daily Note"}));
        // The click does not filter by the clicked $Meeting: the other templates are offered too,
        // and the selection starts at the first row instead of the one named in the line.
        QCOMPARE(f->selectedName(), QStringLiteral("Default"));
    }
    const ObsidianTemplate daily = f->templates.at(2);
    f->state.selectItem(daily);

    QCOMPARE(f->state.text(), expectedText);
    QCOMPARE(f->state.currentTemplate(), std::optional(daily));
    // The choice outlives the line: its id goes into the settings as the template used last.
    QCOMPARE(f->settings.lastUsedTemplateId(), std::optional(daily.id));
    QCOMPARE(f->state.dropdownType(), DropdownType::none);
    QVERIFY(!f->state.clickedTemplateRange());
}

void TestCommandTemplateStateSelection::choosingAFolderRunsRecent_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("clicked");
    QTest::newRow("typed") << "/recent  $Pro" << false;
    QTest::newRow("clicked") << "/recent  $All Folders" << true;
}

// A folder parameter is a $ token like a template, so its click goes through handleTemplateClick()
// too. Choosing a folder both rewrites the token and starts the listing.
void TestCommandTemplateStateSelection::choosingAFolderRunsRecent()
{
    QFETCH(QString, line);
    QFETCH(bool, clicked);
    // One note in each of two folders shows that the listing is limited to the chosen one: "old"
    // must not turn up beside "plan".
    TestSupport::writeFile(f->vaultPath(), QStringLiteral("Projects/plan.md"), "plan\n");
    TestSupport::writeFile(f->vaultPath(), QStringLiteral("Archive/old.md"), "old\n");

    f->edit(line);
    if (clicked) {
        // "/recent" and two blanks put the token at 9; "$All Folders" is 12 long.
        f->state.handleTemplateClick({9, 12}, QStringLiteral("$All Folders"));
        QCOMPARE(f->rowNames(), (QStringList {"All Folders", "Archive", "Projects"}));
    }
    f->state.selectItem(FolderItem {QStringLiteral("Projects")});

    QCOMPARE(f->state.text(), QStringLiteral("/recent  $Projects "));
    QCOMPARE(f->state.currentFolderName(), QStringLiteral("Projects"));
    QCOMPARE(f->state.dropdownType(), DropdownType::none);
    QTRY_COMPARE(f->deliveredResults, QList<QStringList> {QStringList {QStringLiteral("plan")}});
}

void TestCommandTemplateStateSelection::choosingAHashtag_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<qsizetype>>("clicked");
    QTest::addColumn<QString>("expectedText");
    QTest::newRow("typed gets a space") << "plan #pro" << QList<qsizetype> {} << "plan #project ";
    // The range is "#pro". The blank before "today" already ends the tag, so none is added.
    QTest::newRow("clicked keeps its neighbours")
        << "plan #pro today" << QList<qsizetype> {5, 4} << "plan #project today";
    // Emoji 2, blank 1 and "plan " 5 put the tag at 8.
    QTest::newRow("clicked after an emoji")
        << emoji() + " plan #pro today" << QList<qsizetype> {8, 4} << emoji() + " plan #project today";
}

void TestCommandTemplateStateSelection::choosingAHashtag()
{
    QFETCH(QString, line);
    QFETCH(QList<qsizetype>, clicked);
    QFETCH(QString, expectedText);
    f->indexNotes({{QStringLiteral("a.md"), "#project\n"}});

    f->edit(line);
    if (!clicked.isEmpty())
        f->state.handleHashtagClick({clicked.at(0), clicked.at(1)}, line.mid(clicked.at(0), clicked.at(1)));
    // Only one tag is indexed, so the selected row is the same in both forms. The choice is then
    // made through the key handler, not by a direct selectItem().
    QCOMPARE(f->selectedName(), QStringLiteral("#project"));
    QVERIFY(f->state.handleEnterKey());

    QCOMPARE(f->state.text(), expectedText);
    QCOMPARE(f->state.dropdownType(), DropdownType::none);
    QVERIFY(!f->state.clickedHashtagRange());
}

// A clicked range counts only while it lies inside the text. Otherwise the choice falls back to
// the token at the end of the line, as if nothing had been clicked.
void TestCommandTemplateStateSelection::clickedRangeOutsideTheTextIsIgnored()
{
    f->indexNotes({{QStringLiteral("a.md"), "#project\n"}});
    f->edit(QStringLiteral("plan #pro today and more"));
    // "more" starts at 20 in this text, while the shortened line has only 9 characters.
    f->state.handleHashtagClick({20, 4}, QStringLiteral("more"));
    // The line was shortened since the click; the stale range must not be used.
    f->state.setText(QStringLiteral("plan #pro"));
    // The item holds the bare name; the # is added when it goes into the line.
    f->state.selectItem(HashtagItem {QStringLiteral("project"), 1});
    QCOMPARE(f->state.text(), QStringLiteral("plan #project "));

    f->edit(QStringLiteral("/new_note  $Mee"));
    // Position 40 is past the 15 characters of this line from the outset, so $Mee is completed
    // instead.
    f->state.handleTemplateClick({40, 8}, QStringLiteral("$Meeting"));
    f->state.selectItem(f->templates.at(1));
    QCOMPARE(f->state.text(), QStringLiteral("/new_note  $Meeting "));
}

void TestCommandTemplateStateSelection::commandClickListsEveryCommand()
{
    f->edit(QStringLiteral("x /recent  $Archive"));
    f->state.handleCommandClick({2, 7}, QStringLiteral("/recent"));
    QVERIFY(f->state.showDropdown());
    QCOMPARE(f->state.dropdownType(), DropdownType::command);
    QCOMPARE(f->rowNames(), (QStringList {"/new_note", "/search_notes", "/recent"}));
    // The selection starts at the first row, not at the clicked /recent.
    QCOMPARE(f->selectedName(), QStringLiteral("/new_note"));
}

// The clicked token stands behind /new_note, yet folders are offered, because the line also holds
// /recent.
void TestCommandTemplateStateSelection::parameterClickInARecentLineOffersFolders()
{
    f->edit(QStringLiteral("/new_note  $Meeting /recent"));
    f->state.handleTemplateClick({11, 8}, QStringLiteral("$Meeting"));
    QCOMPARE(f->state.dropdownType(), DropdownType::folder);
    QCOMPARE(f->selectedName(), QStringLiteral("All Folders"));

    // Without a vault only the whole vault is offered.
    f->settings.setObsidianFolderPath(QString());
    // Closing the list first makes the rows checked below come from the second click.
    f->state.closeDropdowns();
    f->state.handleTemplateClick({11, 8}, QStringLiteral("$Meeting"));
    QCOMPARE(f->rowNames(), QStringList {"All Folders"});
}

// There are 25 tags for 20 rows. They run from #tag24 with 25 notes down to #tag05 with 6, so the
// clicked #tag03 is not among them.
void TestCommandTemplateStateSelection::hashtagClickListsTheTwentyMostUsed()
{
    indexTags(25);
    f->edit(QStringLiteral("see #tag03"));
    f->state.handleHashtagClick({4, 6}, QStringLiteral("#tag03"));
    QCOMPARE(f->state.dropdownType(), DropdownType::hashtag);
    const QStringList rows = f->rowNames();
    QCOMPARE(rows.size(), 20);
    QCOMPARE(rows.first(), QStringLiteral("#tag24"));
    QCOMPARE(rows.last(), QStringLiteral("#tag05"));
    QCOMPARE(f->selectedName(), QStringLiteral("#tag24"));
}

// With no tag indexed the click has no rows to offer, so no list opens and no range is kept. The
// Enter key then returns false, as on any closed list.
void TestCommandTemplateStateSelection::hashtagClickWithoutTagsStaysClosed()
{
    f->edit(QStringLiteral("see #x"));
    f->state.handleHashtagClick({4, 2}, QStringLiteral("#x"));
    QVERIFY(!f->state.showDropdown());
    QCOMPARE(f->state.dropdownType(), DropdownType::none);
    QVERIFY(!f->state.clickedHashtagRange());
    QVERIFY(!f->state.handleEnterKey());
}

void TestCommandTemplateStateSelection::arrowKeysMoveWithoutWrapping()
{
    QSignalSpy scrolls(&f->notifications, &NotificationHub::scrollToSelectedItem);
    f->type(QStringLiteral("/"));

    // On the first row the key still counts as handled, but the selection stays and no scroll is
    // posted.
    QVERIFY(f->state.handleArrowKey(ArrowDirection::up));
    QCOMPARE(f->selectedName(), QStringLiteral("/new_note"));
    QCOMPARE(scrolls.size(), 0);

    QVERIFY(f->state.handleArrowKey(ArrowDirection::down));
    QCOMPARE(f->selectedName(), QStringLiteral("/search_notes"));
    QCOMPARE(scrolls.size(), 1);
    QCOMPARE(scrolls.at(0).at(0).value<std::optional<ArrowDirection>>(), ArrowDirection::down);

    // The first press reaches /recent, the last row, and the second stays there. Only the first
    // posts a scroll, which makes two in all.
    QVERIFY(f->state.handleArrowKey(ArrowDirection::down));
    QVERIFY(f->state.handleArrowKey(ArrowDirection::down));
    QCOMPARE(f->selectedName(), QStringLiteral("/recent"));
    QCOMPARE(scrolls.size(), 2);

    QVERIFY(f->state.handleArrowKey(ArrowDirection::up));
    QCOMPARE(f->selectedName(), QStringLiteral("/search_notes"));
    QCOMPARE(scrolls.at(2).at(0).value<std::optional<ArrowDirection>>(), ArrowDirection::up);
}

// The key handlers return false when the list has no use for the key. That holds with no list open
// and also with an open list that has no rows.
void TestCommandTemplateStateSelection::keysOnAnEmptyOrClosedList()
{
    QSignalSpy scrolls(&f->notifications, &NotificationHub::scrollToSelectedItem);
    QVERIFY(!f->state.handleArrowKey(ArrowDirection::down));
    QVERIFY(!f->state.handleEnterKey());

    // No template matches "zzz", yet the drop-down stays shown, empty.
    f->edit(QStringLiteral("/new_note  $zzz"));
    QVERIFY(f->state.showDropdown());
    QVERIFY(!f->state.handleArrowKey(ArrowDirection::up));
    QVERIFY(!f->state.handleArrowKey(ArrowDirection::down));
    QVERIFY(!f->state.handleEnterKey());
    QCOMPARE(f->state.text(), QStringLiteral("/new_note  $zzz"));
    QCOMPARE(scrolls.size(), 0);
}

void TestCommandTemplateStateSelection::returnChoosesTheSelectedRow()
{
    f->type(QStringLiteral("/rec"));
    QCOMPARE(f->selectedName(), QStringLiteral("/recent"));
    QVERIFY(f->state.handleEnterKey());
    QCOMPARE(f->state.text(), QStringLiteral("/recent  $All Folders "));
    // An empty vault still delivers one result. The toast is compared without waiting, so it must
    // be there by the time the result arrives.
    QTRY_COMPARE(f->deliveredResults.size(), 1);
    QCOMPARE(f->toastMessages, QStringList {QStringLiteral("No recent notes found")});
}

void TestCommandTemplateStateSelection::executeCreatesTheNamedNote()
{
    f->type(QStringLiteral("note /new_note"));
    // Typing the whole command is enough to get the template parameter; nothing was chosen from a
    // list.
    QCOMPARE(f->state.text(), QStringLiteral("note /new_note  $Meeting"));
    QFuture<bool> run = f->state.executeCommand();
    // The macro keeps the event loop turning while it waits, and result() is read only once the
    // run has ended.
    QTRY_VERIFY(run.isFinished());
    QVERIFY(run.result());

    const QStringList notes = f->notesInVault();
    QCOMPARE(notes.size(), 1);
    QVERIFY(notes.first().startsWith(QStringLiteral("note - ")));
    // Title and content are both "note": the command and its parameter are taken out before the
    // note is written.
    QCOMPARE(TestSupport::readFile(QDir(f->vaultPath()).filePath(notes.first())), QByteArray("M note|note"));
    // A successful run empties the line, raises the update flag and drops the current template.
    // Runs that return false keep the line, as the tests below show.
    QCOMPARE(f->state.text(), QString());
    QVERIFY(f->state.forceTextUpdate());
    QVERIFY(!f->state.currentTemplate());
    QCOMPARE(f->toastMessages, QStringList {QStringLiteral("Note created successfully!")});
}

// The place in the line does not decide: /recent stands first, but /new_note is run, so one note
// appears and no listing is delivered.
void TestCommandTemplateStateSelection::executeFindsTheFirstCommand()
{
    f->edit(QStringLiteral("/recent  $All Folders /new_note"));
    QFuture<bool> run = f->state.executeCommand();
    QTRY_VERIFY(run.isFinished());
    QVERIFY(run.result());
    QCOMPARE(f->notesInVault().size(), 1);
    QVERIFY(f->deliveredResults.isEmpty());
}

void TestCommandTemplateStateSelection::executeWithoutCommandDoesNothing()
{
    f->edit(QStringLiteral("hello world"));
    QFuture<bool> run = f->state.executeCommand();
    // Checked without waiting: with no command in the line, the future must already be finished
    // when the call returns.
    QVERIFY(run.isFinished());
    QVERIFY(!run.result());
    QCOMPARE(f->state.text(), QStringLiteral("hello world"));
    QVERIFY(f->toastMessages.isEmpty());
}

// A missing query makes the run fail with a toast, and the command stays in the line so that the
// query can still be added.
void TestCommandTemplateStateSelection::executeSearchWithoutQueryKeepsTheLine()
{
    f->edit(QStringLiteral("/search_notes"));
    QFuture<bool> run = f->state.executeCommand();
    QTRY_VERIFY(run.isFinished());
    QVERIFY(!run.result());
    QCOMPARE(f->state.text(), QStringLiteral("/search_notes"));
    QCOMPARE(f->toastMessages, QStringList {QStringLiteral("Please enter a search query")});
}

void TestCommandTemplateStateSelection::executeTwiceCreatesOneNote()
{
    f->edit(QStringLiteral("/new_note once"));
    QFuture<bool> first = f->state.executeCommand();
    // While the first run is unfinished a second call is turned down: its future comes back
    // finished, with false, and no second note is written.
    QFuture<bool> second = f->state.executeCommand();
    QVERIFY(second.isFinished());
    QVERIFY(!second.result());
    QTRY_VERIFY(first.isFinished());
    QVERIFY(first.result());
    QCOMPARE(f->notesInVault().size(), 1);

    // Once the first has finished, the line runs again.
    f->edit(QStringLiteral("/new_note twice"));
    QFuture<bool> third = f->state.executeCommand();
    QTRY_VERIFY(third.isFinished());
    QVERIFY(third.result());
    QCOMPARE(f->notesInVault().size(), 2);
}

void TestCommandTemplateStateSelection::executeKeepsWhatWasTypedMeanwhile()
{
    f->type(QStringLiteral("/new_note"));
    f->type(QStringLiteral(" first"));
    // Lowered here so that the check after the run shows whether the run itself raised it.
    f->state.setForceTextUpdate(false);
    QFuture<bool> run = f->state.executeCommand();
    f->type(QStringLiteral(" more"));
    QTRY_VERIFY(run.isFinished());
    QVERIFY(run.result());
    QCOMPARE(f->notesInVault().size(), 1);
    // A run empties the line only if it is still the text that was run. Here " more" was added
    // after the start, so the whole line and its template stay, although the note was created.
    QCOMPARE(f->state.text(), QStringLiteral("/new_note  $Meeting first more"));
    QVERIFY(!f->state.forceTextUpdate());
    QVERIFY(f->state.currentTemplate());
}

// Gives the test a main() with an application object but no GUI. The .moc include below is needed
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCommandTemplateStateSelection)
#include "tst_commandtemplatestate_selection.moc"
