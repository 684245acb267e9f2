// Typing into the command line: default parameters, the suggestion lists and the live search.
#include "CommandLineFixture.h"

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <memory>

// Feeds edits of a command line to the state object and checks what it makes of them: the text
// with default parameters inserted, the open suggestion list with its rows and selection, and the
// delayed live search. The fixture's type() adds to the current line, while edit() replaces the
// whole line. Some tests call setText() and handleTextChange() directly to look at the state
// between an edit and the editor's answer to it. Live search is judged by the deliveries and
// toasts that arrive later through the event loop. The declaration below makes DropdownType known
// to Qt's meta-type system, through which the data columns hold their values.
Q_DECLARE_METATYPE(DropdownType)

namespace {
// In the order the list shows them; the rows that expect the full list compare against it
// directly.
const QStringList allCommands {QStringLiteral("/new_note"), QStringLiteral("/search_notes"), QStringLiteral("/recent")};
// Counted by note: #progress is in three, #project in two, #home and #pro in one each. The
// expected tag orders below follow from these counts, so changing a line here changes them.
const QByteArray taggedNotes[] = {"#project #home\n", "#project #progress\n", "#progress #pro\n", "#progress\n"};
} // namespace

class TestCommandTemplateState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void startsClosedAndEmpty();
    void typedLines_data();
    void typedLines();
    void completingNewNoteInsertsTheLastUsedTemplate();
    void selectionStaysWhileListed();
    void leavingNewNoteForgetsTheTemplate();
    void hashtagsFollowTheIndex();
    void editAfterAClickOnlyCloses();
    void closingKeepsTheFilteredRows();
    void templateListFollowsTheSettings();
    void folderNamesAreTakenLiterally();
    void liveSearchRunsOncePerPause();
    void liveSearchIsCancelledByLeavingTheCommand();
    void liveSearchWithoutQueryRunsNothing();
    void liveSearchReportsAVaultThatWentAway_data();
    void liveSearchReportsAVaultThatWentAway();
    void longLineStaysResponsive();

private:
    std::unique_ptr<CommandLineFixture> f;
};

void TestCommandTemplateState::initTestCase()
{
    TestSupport::prepareApplication();
}

void TestCommandTemplateState::init()
{
    f = std::make_unique<CommandLineFixture>();
}

void TestCommandTemplateState::cleanup()
{
    // Vault work still running on a worker must end before the services it uses go.
    QThreadPool::globalInstance()->waitForDone();
    f.reset();
}

void TestCommandTemplateState::startsClosedAndEmpty()
{
    QCOMPARE(f->state.text(), QString());
    QVERIFY(!f->state.showDropdown());
    QCOMPARE(f->state.dropdownType(), DropdownType::none);
    QVERIFY(f->state.dropdownItems().isEmpty());
    QVERIFY(!f->state.selectedItem());
    // The settings already hold a last used template, but it does not become current until a line
    // uses it.
    QVERIFY(!f->state.currentTemplate());
}

void TestCommandTemplateState::typedLines_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<DropdownType>("expectedType");
    QTest::addColumn<QStringList>("expectedRows");
    // An empty string here means that no row is selected.
    QTest::addColumn<QString>("expectedSelection");

    const auto none = DropdownType::none;
    QTest::newRow("slash lists every command")
        << "/" << false << "/" << DropdownType::command << allCommands << "/new_note";
    QTest::newRow("/re") << "/re" << false << "/re" << DropdownType::command << QStringList {"/recent"} << "/recent";
    // The typed word may match anywhere inside a command name, not just at its start: "note"
    // occurs in both /new_note and /search_notes. Case is ignored, as the next row shows, although
    // findCommand() is strict about it.
    QTest::newRow("/note") << "/note" << false << "/note" << DropdownType::command
                           << QStringList {"/new_note", "/search_notes"} << "/new_note";
    QTest::newRow("/NOTE") << "/NOTE" << false << "/NOTE" << DropdownType::command
                           << QStringList {"/new_note", "/search_notes"} << "/new_note";
    // Each of the three names contains an e, so nothing is filtered out.
    QTest::newRow("/e keeps all") << "/e" << false << "/e" << DropdownType::command << allCommands << "/new_note";
    QTest::newRow("/x closes") << "/x" << false << "/x" << none << QStringList {} << "";
    QTest::newRow("command after words") << "buy milk /se" << false << "buy milk /se" << DropdownType::command
                                         << QStringList {"/search_notes"} << "/search_notes";
    // Completing the command inserts two blanks, a dollar sign and the last used template. The
    // name is then complete, so the list closes.
    QTest::newRow("typed /new_note") << "/new_note" << false << "/new_note  $Meeting" << none << QStringList {} << "";
    QTest::newRow("typed /recent") << "/recent" << false << "/recent  $All Folders" << none << QStringList {} << "";
    // A search has no default parameter, so the line stays as typed.
    QTest::newRow("typed /search_notes") << "/search_notes" << false << "/search_notes" << none << QStringList {} << "";
    QTest::newRow("pasted /new_note hello")
        << "/new_note hello" << true << "/new_note  $Meeting hello" << none << QStringList {} << "";
    // The insertion goes right behind the command word without looking for a word end. The rest
    // then runs into the name as "Meetinghello", which matches no template, so the template list
    // is open but has no rows.
    QTest::newRow("pasted /new_notehello")
        << "/new_notehello" << true << "/new_note  $Meetinghello" << DropdownType::template_ << QStringList {} << "";
    // A dollar sign is taken as a parameter already present, even in front of the command. Without
    // the insertion the line still ends in a command word, so the command list stays open.
    QTest::newRow("a dollar anywhere stops the insertion")
        << "cost $5 /new_note" << true << "cost $5 /new_note" << DropdownType::command << QStringList {"/new_note"}
        << "/new_note";
    QTest::newRow("pasted /recent x") << "/recent x" << true << "/recent  $All Folders x" << none << QStringList {}
                                      << "";
    QTest::newRow("template being typed") << "/new_note  $Mee" << true << "/new_note  $Mee" << DropdownType::template_
                                          << QStringList {"Meeting"} << "Meeting";
    QTest::newRow("lower case template search")
        << "/new_note  $daily" << true << "/new_note  $daily" << DropdownType::template_ << QStringList {"Daily Note"}
        << "Daily Note";
    // An unmatched template name keeps the list type with no rows, whereas an unmatched command
    // such as /x closes the list.
    QTest::newRow("no such template") << "/new_note  $zzz" << true << "/new_note  $zzz" << DropdownType::template_
                                      << QStringList {} << "";
    // Templates keep the order in which they are stored.
    QTest::newRow("lone dollar lists every template")
        << "/new_note  $" << true << "/new_note  $" << DropdownType::template_
        << QStringList {"Default", "Meeting", "Daily Note"} << "Default";
    QTest::newRow("folder being typed") << "/recent  $pro" << true << "/recent  $pro" << DropdownType::folder
                                        << QStringList {"Projects"} << "Projects";
    // "All Folders" comes ahead of the vault's own folders, which follow by name.
    QTest::newRow("lone dollar lists every folder")
        << "/recent  $" << true << "/recent  $" << DropdownType::folder
        << QStringList {"All Folders", "Archive", "Projects"} << "All Folders";
    QTest::newRow("complete folder closes")
        << "/recent  $Archive" << true << "/recent  $Archive" << none << QStringList {} << "";
    QTest::newRow("only dollar") << "$" << true << "$" << none << QStringList {} << "";
    QTest::newRow("only slash and dollar") << "/$" << true << "/$" << none << QStringList {} << "";
    // The search text is the single blank after the dollar sign, and "Daily Note" is the one
    // template name that contains a blank.
    QTest::newRow("dollar without template name") << "/new_note $ " << true << "/new_note $ " << DropdownType::template_
                                                  << QStringList {"Daily Note"} << "Daily Note";
    QTest::newRow("plain words") << "hello world" << false << "hello world" << none << QStringList {} << "";
    // No notes were indexed in this test, so there are no tags to offer. hashtagsFollowTheIndex()
    // covers a filled index.
    QTest::newRow("hash without tags in the index") << "#" << false << "#" << none << QStringList {} << "";
}

void TestCommandTemplateState::typedLines()
{
    QFETCH(QString, typed);
    QFETCH(bool, pasted);
    QFETCH(QString, expectedText);
    QFETCH(DropdownType, expectedType);
    QFETCH(QStringList, expectedRows);
    QFETCH(QString, expectedSelection);

    if (pasted)
        f->edit(typed);
    else
        f->type(typed);

    QCOMPARE(f->state.text(), expectedText);
    QCOMPARE(f->state.dropdownType(), expectedType);
    // The visible flag and the list type must agree, even when the open list has no rows.
    QCOMPARE(f->state.showDropdown(), expectedType != DropdownType::none);
    QCOMPARE(f->rowNames(), expectedRows);
    QCOMPARE(f->selectedName(), expectedSelection);
}

void TestCommandTemplateState::completingNewNoteInsertsTheLastUsedTemplate()
{
    f->type(QStringLiteral("/new_not"));
    // Sets the text directly instead of through type(), so the inserted text is still waiting for
    // the editor and the state in between can be checked.
    f->state.setText(QStringLiteral("/new_note"));
    f->state.handleTextChange();

    // The command word was read before the insertion, so this edit still lists the command.
    QCOMPARE(f->state.text(), QStringLiteral("/new_note  $Meeting"));
    // This flag tells the editor that the state changed the text itself and that the editor has to
    // take it over.
    QVERIFY(f->state.forceTextUpdate());
    QCOMPARE(f->state.currentTemplate()->name, QStringLiteral("Meeting"));
    QCOMPARE(f->rowNames(), QStringList {QStringLiteral("/new_note")});

    // The editor takes the new text over and reports it: nothing more is inserted.
    f->takeForcedUpdate();
    QCOMPARE(f->state.text(), QStringLiteral("/new_note  $Meeting"));
    QCOMPARE(f->state.dropdownType(), DropdownType::none);
}

void TestCommandTemplateState::selectionStaysWhileListed()
{
    f->type(QStringLiteral("/"));
    QVERIFY(f->state.handleArrowKey(ArrowDirection::down));
    QCOMPARE(f->selectedName(), QStringLiteral("/search_notes"));
    // "/r" matches /search_notes and /recent. The selected row is still among them, so it stays
    // selected although the list changed.
    f->type(QStringLiteral("r"));
    QCOMPARE(f->rowNames(), (QStringList {QStringLiteral("/search_notes"), QStringLiteral("/recent")}));
    QCOMPARE(f->selectedName(), QStringLiteral("/search_notes"));
    f->type(QStringLiteral("e"));
    // "/re" drops /search_notes, so the selection moves to the first row that is left.
    QCOMPARE(f->selectedName(), QStringLiteral("/recent"));
}

void TestCommandTemplateState::leavingNewNoteForgetsTheTemplate()
{
    f->type(QStringLiteral("/new_note"));
    QVERIFY(f->state.currentTemplate());

    f->edit(QStringLiteral("/search_notes  $Meeting"));
    QVERIFY2(f->state.currentTemplate(), "a search line leaves the current template alone");

    // Naming the template is not enough to keep it: without a command the line clears it, even
    // though "$Meeting" is still there.
    f->edit(QStringLiteral("plain  $Meeting"));
    QVERIFY(!f->state.currentTemplate());
}

void TestCommandTemplateState::hashtagsFollowTheIndex()
{
    QList<QPair<QString, QByteArray>> notes;
    for (int i = 0; i < 4; ++i)
        notes.append({QStringLiteral("note%1.md").arg(i), taggedNotes[i]});
    // Indexing comes before typing, since the suggestions are built from the index during an edit.
    f->indexNotes(notes);

    f->type(QStringLiteral("plan #"));
    QCOMPARE(f->state.dropdownType(), DropdownType::hashtag);
    // Ordered by number of notes, 3, 2, 1 and 1; the tie between #home and #pro is settled by
    // name.
    QCOMPARE(f->rowNames(), (QStringList {"#progress", "#project", "#home", "#pro"}));

    f->type(QStringLiteral("pro"));
    // The exact match comes first although it has just one note; the other matches keep their
    // order by count.
    QCOMPARE(f->rowNames(), (QStringList {"#pro", "#progress", "#project"}));
    // #progress was selected when the bare # opened the list and is still listed, so it is kept
    // over the new first row.
    QCOMPARE(f->selectedName(), QStringLiteral("#progress"));
    QCOMPARE(f->state.filteredHashtags().first().description(), QStringLiteral("1 note"));

    f->type(QStringLiteral("zzz"));
    QCOMPARE(f->state.dropdownType(), DropdownType::none);

    // A search line offers tags too, and still searches.
    f->edit(QStringLiteral("/search_notes #pro"));
    QCOMPARE(f->state.dropdownType(), DropdownType::hashtag);
    // Polls, because the live search runs after its delay. An open tag list must not hold it back.
    QTRY_COMPARE(f->deliveredResults.size(), 1);
}

void TestCommandTemplateState::editAfterAClickOnlyCloses()
{
    f->edit(QStringLiteral("/search_notes cats"));
    // The command word is 13 characters long and starts at 0, so this range covers it exactly.
    f->state.handleCommandClick({0, 13}, QStringLiteral("/search_notes"));
    QVERIFY(f->state.clickedCommandRange());

    f->state.setText(QStringLiteral("/new_note cats"));
    f->state.handleTextChange();
    // Normally this edit would insert "$Meeting". The remembered click suppresses that once, and
    // the edit uses the click up, so the same text edited again does get the parameter.
    QCOMPARE(f->state.text(), QStringLiteral("/new_note cats"));
    QCOMPARE(f->state.dropdownType(), DropdownType::none);
    QVERIFY(!f->state.clickedCommandRange());

    // The edit after that is handled as usual.
    f->edit(QStringLiteral("/new_note cats"));
    QCOMPARE(f->state.text(), QStringLiteral("/new_note  $Meeting cats"));
}

void TestCommandTemplateState::closingKeepsTheFilteredRows()
{
    f->type(QStringLiteral("/re"));
    f->state.closeDropdowns();
    QVERIFY(f->state.dropdownItems().isEmpty());
    QVERIFY(!f->state.selectedItem());
    // Closing empties the shown items and the selection but leaves the filter result, so
    // filteredCommands() must not be read as a sign that a list is open.
    QCOMPARE(f->state.filteredCommands(), QList<Command> {Command::recentNotes});
}

void TestCommandTemplateState::templateListFollowsTheSettings()
{
    f->edit(QStringLiteral("/new_note  $"));
    QCOMPARE(f->rowNames().size(), 3);

    QList<ObsidianTemplate> changed = f->templates;
    // Hides "Default", so of the three stored templates two remain, and the one added below makes
    // three again.
    changed[0].showInDropdown = false;
    // Plus signs and brackets have a meaning in regular expressions, so this name shows that names
    // are compared as plain text.
    changed.append(CommandLineFixture::regularTemplate(QStringLiteral("C++ (draft)"), QStringLiteral("x")));
    f->settings.setObsidianTemplates(changed);

    f->edit(QStringLiteral("/new_note  $"));
    QCOMPARE(f->rowNames(), (QStringList {"Meeting", "Daily Note", "C++ (draft)"}));
    // The complete name closes the list, which fails if its special characters are read as a
    // pattern.
    f->edit(QStringLiteral("/new_note  $C++ (draft)"));
    QCOMPARE(f->state.dropdownType(), DropdownType::none);
    f->edit(QStringLiteral("/new_note  $C+"));
    QCOMPARE(f->rowNames(), QStringList {"C++ (draft)"});
}

void TestCommandTemplateState::folderNamesAreTakenLiterally()
{
    QVERIFY(QDir(f->vaultPath()).mkdir(QStringLiteral("C++ (old)")));
    f->edit(QStringLiteral("/recent  $C+"));
    QCOMPARE(f->rowNames(), QStringList {"C++ (old)"});
    f->edit(QStringLiteral("/recent  $C++ (old)"));
    QCOMPARE(f->state.dropdownType(), DropdownType::none);
    f->edit(QStringLiteral("/recent  $Cxx (old)"));
    QCOMPARE(f->state.dropdownType(), DropdownType::none);
    // Contrast with the template row for "$zzz", where the list stays open without rows.
    QVERIFY2(f->rowNames().isEmpty(), "a finished parameter naming no folder offers nothing");
}

void TestCommandTemplateState::liveSearchRunsOncePerPause()
{
    // Long enough for the check right after typing to run before the search does.
    f->state.setSearchDelay(std::chrono::milliseconds(200));
    f->type(QStringLiteral("/search_notes idea"));
    QVERIFY(f->deliveredResults.isEmpty());
    QTRY_COMPARE(f->deliveredResults.size(), 1);
    QCOMPARE(f->toastMessages, QStringList {QStringLiteral("No notes found matching 'idea'")});
    // Waits longer than the 200 ms delay, so a second search left over from an earlier keystroke
    // would show up here.
    QTest::qWait(300);
    QCOMPARE(f->deliveredResults.size(), 1);
}

void TestCommandTemplateState::liveSearchIsCancelledByLeavingTheCommand()
{
    f->type(QStringLiteral("/search_notes idea"));
    f->edit(QStringLiteral("idea"));
    // That nothing happens cannot be polled for, so the test waits a fixed time. It proves
    // something as long as the fixture's search delay is shorter than this wait.
    QTest::qWait(150);
    QVERIFY(f->deliveredResults.isEmpty());
    QVERIFY(f->toastMessages.isEmpty());
}

void TestCommandTemplateState::liveSearchWithoutQueryRunsNothing()
{
    // An empty query stays silent here, unlike executeCommand(), which asks for one: a user still
    // typing should not get a toast.
    f->type(QStringLiteral("/search_notes \n "));
    QTest::qWait(150);
    QVERIFY(f->deliveredResults.isEmpty());
    QVERIFY(f->toastMessages.isEmpty());
}

void TestCommandTemplateState::liveSearchReportsAVaultThatWentAway_data()
{
    QTest::addColumn<bool>("unset");
    QTest::newRow("vault setting removed") << true;
    QTest::newRow("vault folder deleted") << false;
}

void TestCommandTemplateState::liveSearchReportsAVaultThatWentAway()
{
    QFETCH(bool, unset);
    f->type(QStringLiteral("/search_notes idea"));
    const QString vaultPath = f->vaultPath();
    // The vault goes after the line was typed, so it is the delayed search that finds it missing.
    // An unset folder and a deleted one give different messages.
    if (unset)
        f->settings.setObsidianFolderPath(std::nullopt);
    else
        QVERIFY(QDir(vaultPath).removeRecursively());

    const QString expected = unset ? QStringLiteral("Set up this command first in the app settings")
                                   : QStringLiteral("The Obsidian folder does not exist: ") + vaultPath;
    QTRY_COMPARE(f->toastMessages, QStringList {expected});
    // A failed search delivers nothing, not even an empty list.
    QVERIFY(f->deliveredResults.isEmpty());
}

void TestCommandTemplateState::longLineStaysResponsive()
{
    // Five characters repeated 2000 times give 10,000, a length at which matching that backtracks
    // over the line would become noticeable.
    const QString words = QStringLiteral("word ").repeated(2000);
    f->edit(QStringLiteral("/new_note ") + words);
    QVERIFY(f->state.text().startsWith(QStringLiteral("/new_note  $Meeting word")));
    f->edit(QStringLiteral("/recent  $") + QString(10000, u'a'));
    // The long name matches no folder but still counts as being typed, so the list type stays open
    // without rows.
    QCOMPARE(f->state.dropdownType(), DropdownType::folder);
    QVERIFY(f->rowNames().isEmpty());
}

QTEST_GUILESS_MAIN(TestCommandTemplateState)
#include "tst_commandtemplatestate.moc"
