// Running command lines through the real vault service on a temporary vault.
#include "CommandLineFixture.h"

#include <QTest>
#include <QThreadPool>
#include <memory>

// Sends command lines to a command service that works on a vault in a temporary folder, and judges
// each run by the future's result, the delivered result lists, the toasts and the files written.
// Each test starts from a new fixture, so comparisons of whole lists see just that test's traffic.
// Most tests go through run(), which waits for the asynchronous command while events keep flowing.
// Before the fixture goes, cleanup() drains the thread pool. The methods ending in _data supply
// rows to the test of the same name.
class TestCommandService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void findCommand_data();
    void findCommand();
    void searchNeedsAQuery_data();
    void searchNeedsAQuery();
    void searchWithoutHitsReportsTheQuery_data();
    void searchWithoutHitsReportsTheQuery();
    void searchInAMissingVaultFails();
    void onlyTheNewestSearchIsShown();
    void recentNotesOfAFolder_data();
    void recentNotesOfAFolder();
    void recentNotesOfAnEmptyVault();
    void newNoteUsesTheNamedTemplate_data();
    void newNoteUsesTheNamedTemplate();
    void newNoteFromASyncedTemplate();
    void newNoteTakesOutTheNameItChose();
    void newNoteFollowsTemplatesAddedSinceTheLastLine();
    void newNoteInAMissingVaultFails();
    void resultsWithoutAHandlerAreDropped();

private:
    bool run(Command command, const QString &text);
    std::unique_ptr<CommandLineFixture> f;
};

void TestCommandService::initTestCase()
{
    TestSupport::prepareApplication();
}

void TestCommandService::init()
{
    f = std::make_unique<CommandLineFixture>();
}

void TestCommandService::cleanup()
{
    // Vault work still running on a worker must end before the services it uses go.
    QThreadPool::globalInstance()->waitForDone();
    // Resetting here matters because init() builds the new fixture before its assignment would
    // free an old one, so two fixtures would overlap.
    f.reset();
}

// Waits by spinning the event loop, because queued signals from workers reach this thread only
// while it handles events. A timeout ends the whole program through qFatal: QVERIFY returns
// without a value and so cannot be used in a function returning bool.
bool TestCommandService::run(Command command, const QString &text)
{
    QFuture<bool> future = f->commands.executeCommand(command, text);
    if (!QTest::qWaitFor([&] { return future.isFinished(); }))
        qFatal("the command did not finish");
    // Toasts posted by the vault's workers arrive with the result; let them land.
    QCoreApplication::processEvents();
    return future.result();
}

void TestCommandService::findCommand_data()
{
    QTest::addColumn<QString>("text");
    // The command is carried as an int so that -1 can stand for no command found.
    QTest::addColumn<int>("expected");
    QTest::newRow("first in declared order") << "/new_note  $Meeting /search_notes" << int(Command::newNote);
    QTest::newRow("prefix of a longer word") << "/recently" << int(Command::recentNotes);
    // The order of the commands decides, not the position in the text: /recent comes first here,
    // yet searchNotes is expected.
    QTest::newRow("search before recent") << "/recent /search_notes" << int(Command::searchNotes);
    QTest::newRow("no slash") << "new note" << -1;
    QTest::newRow("other case") << "/New_note" << -1;
    QTest::newRow("only slash") << "/" << -1;
}

void TestCommandService::findCommand()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    const std::optional<Command> found = CommandService::findCommand(text);
    QCOMPARE(found ? int(found->value()) : -1, expected);
}

void TestCommandService::searchNeedsAQuery_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("alone") << "/search_notes";
    QTest::newRow("blanks and line breaks") << "/search_notes  \n\t ";
    // A repeated command word does not count as a query, so this line is refused like the bare
    // command.
    QTest::newRow("twice") << "/search_notes /search_notes";
}

void TestCommandService::searchNeedsAQuery()
{
    QFETCH(QString, text);
    QVERIFY(!run(Command::searchNotes, text));
    QCOMPARE(f->toastMessages, QStringList {QStringLiteral("Please enter a search query")});
    // A refused search must not deliver even an empty list, which would look like a search without
    // hits.
    QVERIFY(f->deliveredResults.isEmpty());
}

void TestCommandService::searchWithoutHitsReportsTheQuery_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    QTest::newRow("tag") << "/search_notes #work"
                         << "#work";
    // Taking out the command joins "notes " and " x", so two blanks remain inside the query.
    // Blanks at the ends are trimmed, as the row above shows.
    QTest::newRow("words before the command stay") << "notes /search_notes x"
                                                   << "notes  x";
}

void TestCommandService::searchWithoutHitsReportsTheQuery()
{
    QFETCH(QString, text);
    QFETCH(QString, query);
    QVERIFY(run(Command::searchNotes, text));
    // One delivery holding an empty list differs from no delivery: the search ran and found
    // nothing.
    QCOMPARE(f->deliveredResults, QList<QStringList> {QStringList {}});
    QCOMPARE(f->toastMessages, QStringList {QStringLiteral("No notes found matching '%1'").arg(query)});
}

void TestCommandService::searchInAMissingVaultFails()
{
    f->settings.setObsidianFolderPath(std::nullopt);
    QVERIFY(!run(Command::searchNotes, QStringLiteral("/search_notes idea")));
    QVERIFY(f->deliveredResults.isEmpty());
    // Only the vault's own message: this service adds none.
    QCOMPARE(f->toastMessages, QStringList {QStringLiteral("Set up this command first in the app settings")});
}

void TestCommandService::onlyTheNewestSearchIsShown()
{
    // Both searches start before this thread returns to the event loop, so neither result can be
    // handled before the newer search exists.
    const QFuture<void> older = f->commands.performSearch(QStringLiteral("old"));
    const QFuture<void> newer = f->commands.performSearch(QStringLiteral("new"));
    // The overtaken search must finish its future too, or a caller waiting on it would hang. The
    // workers may end in either order, and the outcome must be the same.
    QTRY_VERIFY(older.isFinished() && newer.isFinished());
    QCoreApplication::processEvents();
    QCOMPARE(f->deliveredResults.size(), 1);
    QCOMPARE(f->toastMessages, QStringList {QStringLiteral("No notes found matching 'new'")});
}

void TestCommandService::recentNotesOfAFolder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expectedNotes");
    QTest::addColumn<QStringList>("expectedToasts");
    // Listed in sorted order, because the test sorts the delivered names before comparing.
    const QStringList both {QStringLiteral("old"), QStringLiteral("plan")};
    QTest::newRow("whole vault") << "/recent" << both << QStringList {};
    QTest::newRow("all folders") << "/recent  $All Folders" << both << QStringList {};
    QTest::newRow("one folder") << "/recent  $Projects" << QStringList {"plan"} << QStringList {};
    // The parameter runs to the end of the text, across the line break. No folder has that name,
    // so a toast reports it and the notes of the whole vault are delivered instead.
    QTest::newRow("next line belongs to the name")
        << "/recent  $Projects\nmore words" << both << QStringList {"Folder not found: Projects\nmore words"};
    // This emoji takes two UTF-16 units in a QString, so a position counted in characters would be
    // off by one and cut the parameter in the wrong place.
    QTest::newRow("emoji before the parameter")
        << QString::fromUtf8("\U0001F550 /recent  $Archive") << QStringList {"old"} << QStringList {};
}

void TestCommandService::recentNotesOfAFolder()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expectedNotes);
    QFETCH(QStringList, expectedToasts);
    TestSupport::writeFile(f->vaultPath(), QStringLiteral("Projects/plan.md"), "plan\n");
    TestSupport::writeFile(f->vaultPath(), QStringLiteral("Archive/old.md"), "old\n");

    QVERIFY(run(Command::recentNotes, text));
    QCOMPARE(f->deliveredResults.size(), 1);
    QStringList delivered = f->deliveredResults.first();
    // The two files are written moments apart, so the test does not rely on the order in which
    // they are listed.
    delivered.sort();
    QCOMPARE(delivered, expectedNotes);
    QCOMPARE(f->toastMessages, expectedToasts);
}

void TestCommandService::recentNotesOfAnEmptyVault()
{
    // Finding nothing still counts as success: the result is true, with an empty delivery and a
    // toast.
    QVERIFY(run(Command::recentNotes, QStringLiteral("/recent")));
    QCOMPARE(f->deliveredResults, QList<QStringList> {QStringList {}});
    QCOMPARE(f->toastMessages, QStringList {QStringLiteral("No recent notes found")});
}

void TestCommandService::newNoteUsesTheNamedTemplate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expectedContent");
    // The last used template is "Meeting"; "Meeting Notes" is stored after it.
    QTest::newRow("named") << "/new_note  $Daily Note hello" << QByteArray("N hello");
    QTest::newRow("at the end") << "hello /new_note  $Default" << QByteArray("D hello");
    // A lookup that stopped at the first matching name would take "Meeting" and leave "Notes
    // agenda" as content.
    QTest::newRow("longest name wins") << "/new_note  $Meeting Notes agenda" << QByteArray("MN agenda");
    // "Meeting" followed by an s is no match, so the last used template applies and the unknown
    // parameter stays in the text.
    QTest::newRow("no such template") << "/new_note  $Meetings x" << QByteArray("M $Meetings x|$Meetings x");
    // Punctuation right after the name ends it and stays in the content. The hyphen row below
    // behaves differently: it falls back to Meeting, with "-x" as content.
    QTest::newRow("comma after the name") << "/new_note  $Default, x" << QByteArray("D , x");
    QTest::newRow("full stop after the name") << "/new_note  $Default." << QByteArray("D .");
    QTest::newRow("hyphen after the name") << "/new_note  $Default-x" << QByteArray("M -x|-x");
    QTest::newRow("no parameter") << "/new_note idea" << QByteArray("M idea|idea");
    QTest::newRow("emoji before") << QString::fromUtf8("\U0001F4DD /new_note  $Default")
                                  << QByteArray("D \xF0\x9F\x93\x9D");
}

void TestCommandService::newNoteUsesTheNamedTemplate()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expectedContent);
    QList<ObsidianTemplate> templates = f->templates;
    templates.append(
        CommandLineFixture::regularTemplate(QStringLiteral("Meeting Notes"), QStringLiteral("MN {{content}}")));
    f->settings.setObsidianTemplates(templates);

    QVERIFY(run(Command::newNote, text));
    const QStringList notes = f->notesInVault();
    QCOMPARE(notes.size(), 1);
    QCOMPARE(TestSupport::readFile(QDir(f->vaultPath()).filePath(notes.first())), expectedContent);
    QCOMPARE(f->toastMessages, QStringList {QStringLiteral("Note created successfully!")});
}

void TestCommandService::newNoteFromASyncedTemplate()
{
    const QString folder = f->root.filePath(QStringLiteral("templates"));
    TestSupport::writeFile(folder, QStringLiteral("Journal.md"), "J {{content}}");
    f->settings.setTemplatesFolderPath(folder);
    // The folder setting has to be in place before this call, which makes Journal.md available
    // under the name "Journal".
    f->templateSync.loadSyncedTemplates();

    QVERIFY(run(Command::newNote, QStringLiteral("/new_note  $Journal today")));
    const QStringList notes = f->notesInVault();
    QCOMPARE(notes.size(), 1);
    QCOMPARE(TestSupport::readFile(QDir(f->vaultPath()).filePath(notes.first())), QByteArray("J today"));
}

void TestCommandService::newNoteTakesOutTheNameItChose()
{
    const QString folder = f->root.filePath(QStringLiteral("templates"));
    TestSupport::writeFile(folder, QStringLiteral("Meeting Notes.md"), "S {{title}}|{{content}}");
    f->settings.setTemplatesFolderPath(folder);
    f->templateSync.loadSyncedTemplates();

    // The synced "Meeting Notes" competes with the stored "Meeting", so the longest name must win
    // across both sources. Were the shorter one taken out, the title would begin with "Notes". The
    // title comes from the first line, "hello", while the content keeps both lines.
    QVERIFY(run(Command::newNote, QStringLiteral("/new_note  $Meeting Notes hello\nmore")));
    const QStringList notes = f->notesInVault();
    QCOMPARE(notes.size(), 1);
    QVERIFY2(notes.first().startsWith(QStringLiteral("hello - ")), qPrintable(notes.first()));
    QCOMPARE(TestSupport::readFile(QDir(f->vaultPath()).filePath(notes.first())), QByteArray("S hello|hello\nmore"));
}

void TestCommandService::newNoteFollowsTemplatesAddedSinceTheLastLine()
{
    // This first command runs while "Meeting Notes" is still unknown, so names remembered from it
    // would be out of date for the second one.
    QVERIFY(run(Command::newNote, QStringLiteral("/new_note  $Daily Note first")));
    QList<ObsidianTemplate> templates = f->templates;
    templates.append(
        CommandLineFixture::regularTemplate(QStringLiteral("Meeting Notes"), QStringLiteral("MN {{content}}")));
    f->settings.setObsidianTemplates(templates);

    QVERIFY(run(Command::newNote, QStringLiteral("/new_note  $Meeting Notes agenda")));
    QStringList contents;
    for (const QString &note : f->notesInVault())
        contents.append(QString::fromUtf8(TestSupport::readFile(QDir(f->vaultPath()).filePath(note))));
    contents.sort();
    // With old names the second note would have come from "Meeting" and started with "M ". Sorting
    // makes the check independent of file names.
    QCOMPARE(contents, QStringList({"MN agenda", "N first"}));
}

void TestCommandService::newNoteInAMissingVaultFails()
{
    const QString vaultPath = f->vaultPath();
    // The setting still names the folder here; just the folder itself is gone, which gives a
    // different message from an unset vault.
    QVERIFY(QDir(vaultPath).removeRecursively());
    QVERIFY(!run(Command::newNote, QStringLiteral("/new_note  $Default x")));
    QCOMPARE(f->toastMessages, QStringList {QStringLiteral("Can't find the folder: ") + vaultPath});
    // Creating a note must not bring the deleted folder back.
    QVERIFY(!QFileInfo::exists(vaultPath));
}

void TestCommandService::resultsWithoutAHandlerAreDropped()
{
    // The null receiver and slot act as wildcards, so every connection to this signal is cut, the
    // fixture's included.
    QObject::disconnect(&f->commands, &CommandService::searchResultsArrived, nullptr, nullptr);
    QVERIFY(run(Command::recentNotes, QStringLiteral("/recent")));
    QVERIFY(run(Command::searchNotes, QStringLiteral("/search_notes x")));
    // run() waits for each command, so the toasts arrive in the order of the calls.
    QCOMPARE(f->toastMessages,
        (QStringList {QStringLiteral("No recent notes found"), QStringLiteral("No notes found matching 'x'")}));
}

// The guiless main creates a QCoreApplication, which provides the event loop these tests need
// without a display.
QTEST_GUILESS_MAIN(TestCommandService)
#include "tst_commandservice.moc"
