// Change scans on a temporary vault: what counts as new, changed and removed, the watcher and the timer,
// refreshes that list only changed folders, their fallback to the whole tree, and scans one at a time.
#include "IndexTestFolder.h"
#include "IndexTestHelpers.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "index/TagIndexService.h"
#include "index/text/FileNameCodec.h"
#include "index/text/NoteMetadataExtractor.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <climits>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace std::chrono_literals;

namespace {

using IndexTestHelpers::query;
using IndexTestHelpers::resultOf;
using IndexTestHelpers::waitFor;

// Keeps the paths in the order of the results, repeats included, so a comparison with a list
// checks both.
QStringList foundPaths(QFuture<IndexSearchOutcome> future)
{
    QStringList paths;
    for (const IndexSearchResult &result : resultOf(std::move(future)).results)
        paths.append(result.path);
    return paths;
}

// Sets a file's modification time, leaving its bytes alone.
void setModified(const QString &path, qint64 secondsSinceEpoch)
{
    // The access time comes first, then the modification time, both in whole seconds. The file's
    // change time cannot be set this way and moves to the present.
    struct utimbuf times {
        time_t(secondsSinceEpoch), time_t(secondsSinceEpoch)
    };
    // A failed QVERIFY returns from this helper alone: the failure is recorded, but the calling
    // test goes on.
    QVERIFY(utime(QFile::encodeName(path).constData(), &times) == 0);
}

} // namespace

// Each test writes notes, builds the index, changes the vault and then runs a scan or a refresh,
// or waits for the index to notice by itself. The outcome is read in three places: the maps in
// memory, the rows of the database and the log lines. The build, scan and refresh helpers wait for
// the work to end, so a test that needs work still in progress calls the index directly.
class TestChangeDetection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void findsEachKindOfChange_data();
    void findsEachKindOfChange();
    void renamingANoteRemovesOneAndAddsOne();
    void countsAModeChangeAsNoChange();
    void findsTwoSavesWithinOneSecond();
    void dropsTheTagOfItsLastNote();
    void retriesANewNoteThatCannotBeRead();
    void scansTheVaultFolderSoonAfterItChanges();
    void scansSubfoldersAtTheNextTick();
    void scansSubfoldersSoonAfterTheyChange();
    void refreshSeesFoldersMadeRenamedAndDeletedDeepInTheTree();
    void refreshFallsBackToTheWholeTreeWhenFoldersAreUnwatched();
    void refreshWithoutAWatchedFolderDoesNothing();
    void runsOneScanAtATimeWithOneFollowing();
    void dropsScansWhileABuildRuns();
    void keepsTheNotesOfAVaultThatVanished();
    void rescansAVaultThatComesBackAfterAFailedBuild();
    void keepsNotesWhoseNamesAreNotUtf8();
    void keepsNotesWhoseNamesBeginWithAByteOrderMark();
    void saysOnceThatAPathIsTooLong();
    void leavesTheOldVaultAloneWhenAnotherFailsToBuild();

private:
    // The absolute path is also the key of the index's maps and the value of the path column in
    // the store.
    QString notePath(const QString &relative) const { return QDir(m_vault).filePath(relative); }
    void write(const QString &relative, const QByteArray &bytes) { TestSupport::writeFile(m_vault, relative, bytes); }
    // Removes the vault's notes of these names by their bytes when it goes: the temporary folder's
    // own removal goes by decoded names, which cannot name a file whose name is not UTF-8.
    auto removedAtEnd(const QList<QByteArray> &names) const
    {
        // The guard holds its own copies of the vault path and the names. The result of unlink is
        // not looked at, so a note the test has already removed does no harm.
        return qScopeGuard([vault = QFile::encodeName(m_vault), names] {
            for (const QByteArray &name : names)
                ::unlink((vault + '/' + name).constData());
        });
    }
    void build();
    // A scan is told which vault to look at, while a refresh works on the folder the index already
    // monitors.
    void scan() { waitFor(m_index->scanForChanges(m_vault)); }
    void refresh() { waitFor(m_index->refreshIndex()); }
    QStringList indexedNames() const;
    // The note's cleaned text as its row holds it: the maps keep none.
    QString storedText(const QString &relative) const
    {
        // Read on a separate connection, so it shows what the index has committed. A note without
        // a row gives an empty text.
        return query(m_databasePath, "SELECT content_cleaned FROM content_index WHERE path = ?1", notePath(relative));
    }

    // Supplies the vault and the database path that m_index works on, so it is declared first and
    // destroyed last.
    std::unique_ptr<IndexTestFolder> m_folder;
    QString m_vault;
    QString m_databasePath;
    std::unique_ptr<TagIndexService> m_index;
};

void TestChangeDetection::initTestCase()
{
    TestSupport::prepareApplication();
}

void TestChangeDetection::init()
{
    // QTest calls this before every data row as well, so each row starts with an empty vault and a
    // new index.
    m_folder = std::make_unique<IndexTestFolder>();
    m_vault = m_folder->vault();
    m_databasePath = m_folder->databasePath();
    m_index = std::make_unique<TagIndexService>(m_databasePath);
    // Long enough that no timed scan runs unless a test asks for one.
    m_index->setMonitoringIntervals(1h, 1h);
}

void TestChangeDetection::cleanup()
{
    // The index goes before the folder it works on, the same order in which the members would be
    // destroyed.
    m_index.reset();
    m_folder.reset();
}

void TestChangeDetection::build()
{
    // Notes written before this are known to the index; what a test changes afterwards is for a
    // scan or refresh to find.
    IndexTestHelpers::buildAndWait(*m_index, m_vault);
}

// Lists what the maps in memory hold, not the rows of the store. The names are relative to the
// vault, and sorting makes the result independent of the map's order.
QStringList TestChangeDetection::indexedNames() const
{
    QStringList names;
    for (const IndexedNote &note : m_index->maps().fileMetadata())
        names.append(QDir(m_vault).relativeFilePath(note.url));
    names.sort();
    return names;
}

// Each row names a change, the log lines it must cause and the notes that remain. The change is
// made by the if chain in the test, whose last branch handles removal, so a new row needs a branch
// of its own.
void TestChangeDetection::findsEachKindOfChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("notes");

    const QStringList both {QStringLiteral("a.md"), QStringLiteral("b.md")};
    QTest::newRow("new") << "new" << QStringList {QStringLiteral("New file detected: c.md")}
                         << QStringList {QStringLiteral("a.md"), QStringLiteral("b.md"), QStringLiteral("c.md")};
    QTest::newRow("date") << "date" << QStringList {QStringLiteral("File modified (date changed): a.md")} << both;
    QTest::newRow("size") << "size" << QStringList {QStringLiteral("File modified (size changed): a.md")} << both;
    // Two reasons give two lines for the same note, but the summary still counts one changed file.
    QTest::newRow("date and size") << "date and size"
                                   << QStringList {QStringLiteral("File modified (date changed): a.md"),
                                          QStringLiteral("File modified (size changed): a.md")}
                                   << both;
    QTest::newRow("content only") << "content" << QStringList {QStringLiteral("File modified (content changed): a.md")}
                                  << both;
    QTest::newRow("removed") << "removed" << QStringList {QStringLiteral("File removed or renamed: b.md")}
                             << QStringList {QStringLiteral("a.md")};
}

void TestChangeDetection::findsEachKindOfChange()
{
    QFETCH(QString, change);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, notes);

    write(QStringLiteral("a.md"), "alpha #one");
    write(QStringLiteral("b.md"), "beta #two");
    // A fixed date lets the rows keep it, move it forward by 100 seconds or set it back,
    // independent of the clock.
    setModified(notePath(QStringLiteral("a.md")), 1'700'000'000);
    build();
    const QDateTime builtAt = m_index->lastIndexUpdate();

    if (change == QLatin1String("new")) {
        write(QStringLiteral("c.md"), "gamma");
    } else if (change == QLatin1String("date")) {
        setModified(notePath(QStringLiteral("a.md")), 1'700'000'100);
    } else if (change == QLatin1String("size")) {
        write(QStringLiteral("a.md"), "alpha #one and more");
        // Writing moved the date to the present; putting back the second known from the build
        // leaves the size as the one difference.
        setModified(notePath(QStringLiteral("a.md")), 1'700'000'000);
    } else if (change == QLatin1String("date and size")) {
        write(QStringLiteral("a.md"), "alpha #one and more");
        setModified(notePath(QStringLiteral("a.md")), 1'700'000'100);
    } else if (change == QLatin1String("content")) {
        // Same size and an older date: only the text tells.
        write(QStringLiteral("a.md"), "ALPHA #one");
        // Both texts have ten bytes. The date goes back from 1'700'000'000 to 1'600'000'000, which
        // is not logged as a date change, so the content line stands alone.
        setModified(notePath(QStringLiteral("a.md")), 1'600'000'000);
    } else {
        QVERIFY(QFile::remove(notePath(QStringLiteral("b.md"))));
    }

    // The capture and the spy start after the build, so that its own lines and status changes are
    // not counted.
    LogCapture log;
    QSignalSpy statuses(m_index.get(), &TagIndexService::indexStatusChanged);
    scan();
    for (const QString &line : lines)
        QCOMPARE(log.count(line), 1);
    QCOMPARE(log.count(QStringLiteral("Index updated: 1 file(s) changed")), 1);
    QCOMPARE(indexedNames(), notes);
    QVERIFY(m_index->lastIndexUpdate() > builtAt);
    QCOMPARE(m_index->indexStatus(), IndexStatus::ready());
    if (change == QLatin1String("removed")) {
        // A scan that finds nothing but a removal does not pass through the updating status. The
        // row of b.md and its tag, which no other note has, must both be gone.
        QCOMPARE(statuses.size(), 0);
        QCOMPARE(query(m_databasePath, "SELECT title FROM content_index"), QStringLiteral("a"));
        QCOMPARE(m_index->maps().tagToFiles().contains(QStringLiteral("two")), false);
    } else {
        QCOMPARE(statuses.size(), 2); // updating, then ready
        QCOMPARE(statuses[0][0].value<IndexStatus>(), IndexStatus::updating());
        const QString note = change == QLatin1String("new") ? QStringLiteral("c") : QStringLiteral("a");
        QCOMPARE(query(m_databasePath, "SELECT count(*) FROM content_index"), QString::number(notes.size()));
        // Reading the note afresh from disk gives the text its row must hold, so a row left with
        // the old text is noticed.
        const std::optional<FileMetadata> read
            = NoteMetadataExtractor::extractMetadata(notePath(note + QStringLiteral(".md")));
        QVERIFY(read);
        QCOMPARE(storedText(note + QStringLiteral(".md")), read->cleanedContent);
    }

    // Nothing changed since: the next scan logs nothing and leaves the time alone.
    log.clear();
    // The update time moves when a scan finds a change, so an idle scan must leave exactly this
    // value.
    const QDateTime scannedAt = m_index->lastIndexUpdate();
    scan();
    QVERIFY(!log.contains(QStringLiteral("Index updated")));
    QCOMPARE(m_index->lastIndexUpdate(), scannedAt);
}

void TestChangeDetection::renamingANoteRemovesOneAndAddsOne()
{
    write(QStringLiteral("Projects/old name.md"), "text #work");
    build();
    // The note changes both folder and name. The scan reports a removal and an addition, which
    // makes two changed files, and the lines give the file name without Projects/.
    QVERIFY(QFile::rename(notePath(QStringLiteral("Projects/old name.md")), notePath(QStringLiteral("new name.md"))));
    LogCapture log;
    scan();
    QCOMPARE(log.count(QStringLiteral("File removed or renamed: old name.md")), 1);
    QCOMPARE(log.count(QStringLiteral("New file detected: new name.md")), 1);
    QCOMPARE(log.count(QStringLiteral("Index updated: 2 file(s) changed")), 1);
    QCOMPARE(indexedNames(), QStringList {QStringLiteral("new name.md")});
    // Comparing the whole set shows that the old path has left the tag as well as that the new one
    // has joined it.
    QCOMPARE(m_index->maps().tagToFiles().value(QStringLiteral("work")),
        QSet<QString> {notePath(QStringLiteral("new name.md"))});
}

void TestChangeDetection::countsAModeChangeAsNoChange()
{
    write(QStringLiteral("a.md"), "alpha");
    setModified(notePath(QStringLiteral("a.md")), 1'700'000'000);
    build();
    // A change of mode moves the signature without changing the date, the size or the text.
    QVERIFY(QFile::setPermissions(notePath(QStringLiteral("a.md")), QFileDevice::WriteOwner));
    LogCapture log;
    scan();
    // With read permission gone, the scan may be unable to open the note. It must neither drop it
    // nor count it as changed.
    QVERIFY(!log.contains(QStringLiteral("Index updated")));
    QCOMPARE(indexedNames(), QStringList {QStringLiteral("a.md")});
    QFile::setPermissions(notePath(QStringLiteral("a.md")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TestChangeDetection::findsTwoSavesWithinOneSecond()
{
    write(QStringLiteral("a.md"), "first");
    build();
    // All three texts have five bytes and are saved in quick succession, so neither the size nor a
    // date in whole seconds tells them apart.
    write(QStringLiteral("a.md"), "again");
    scan();
    write(QStringLiteral("a.md"), "third");
    refresh();
    QCOMPARE(storedText(QStringLiteral("a.md")), QStringLiteral("third"));
    // The maps keep no cleaned texts after these scans, which is why the text is read from the
    // store above.
    QVERIFY(m_index->maps().cleanedContents().isEmpty());
}

void TestChangeDetection::dropsTheTagOfItsLastNote()
{
    write(QStringLiteral("a.md"), "#solo #shared");
    write(QStringLiteral("b.md"), "#shared");
    build();
    write(QStringLiteral("a.md"), "no tags here at all");
    scan();
    // a.md was the only note with #solo, so the tag's key must go and not stay behind with an
    // empty set. #shared keeps its other note.
    QVERIFY(!m_index->maps().tagToFiles().contains(QStringLiteral("solo")));
    QCOMPARE(
        m_index->maps().tagToFiles().value(QStringLiteral("shared")), QSet<QString> {notePath(QStringLiteral("b.md"))});
    QCOMPARE(m_index->maps().fileMetadata().value(notePath(QStringLiteral("a.md"))).tags, QStringList());
}

void TestChangeDetection::retriesANewNoteThatCannotBeRead()
{
    write(QStringLiteral("a.md"), "alpha");
    build();
    // The byte 0xff cannot occur in UTF-8, so reading this note as text fails.
    write(QStringLiteral("broken.md"), "\xff\xfe not UTF-8");
    // A note that fails to load does not enter the maps, so the next refresh meets it as new again
    // and counts it again. Each round has its own capture, which makes the expected count one per
    // refresh.
    for (int i = 0; i < 2; ++i) {
        LogCapture log;
        refresh();
        QCOMPARE(log.count(QStringLiteral("New file detected: broken.md")), 1);
        QCOMPARE(log.count(QStringLiteral("Index updated: 1 file(s) changed")), 1);
    }
    QCOMPARE(indexedNames(), QStringList {QStringLiteral("a.md")});
}

void TestChangeDetection::scansTheVaultFolderSoonAfterItChanges()
{
    build();
    // The first interval applies to events from watched folders, the second to the timer. With the
    // timer at an hour, the scan must come from the event.
    m_index->setMonitoringIntervals(300ms, 1h);
    write(QStringLiteral("root note.md"), "at the top");
    QTRY_COMPARE_WITH_TIMEOUT(indexedNames(), QStringList {QStringLiteral("root note.md")}, 5000);
}

void TestChangeDetection::scansSubfoldersAtTheNextTick()
{
    // The folders exist before the build, so writing into them later adds no entry to the vault
    // folder itself.
    QVERIFY(QDir(m_vault).mkpath(QStringLiteral("deep/er")));
    build();
    QSignalSpy changes(m_index.get(), &TagIndexService::lastIndexUpdateChanged);
    write(QStringLiteral("deep/er/inside.md"), "below the top");
    // No event of the vault folder: only the timer finds it.
    QTest::qWait(500);
    // Both intervals are still an hour, so the note written above must not have been picked up
    // yet.
    QCOMPARE(changes.size(), 0);
    m_index->setMonitoringIntervals(300ms, 200ms);
    waitFor(m_index->buildIndex(m_vault)); // restarts the timer with its new interval
    write(QStringLiteral("deep/er/second.md"), "also below");
    // inside.md was already there for the rebuild; second.md was written after it and has to be
    // found by a later scan.
    QTRY_COMPARE_WITH_TIMEOUT(
        indexedNames(), (QStringList {QStringLiteral("deep/er/inside.md"), QStringLiteral("deep/er/second.md")}), 5000);
}

void TestChangeDetection::scansSubfoldersSoonAfterTheyChange()
{
    write(QStringLiteral("deep/er/inside.md"), "below the top");
    // Set before the build, so that the monitoring it starts already uses the short delay.
    m_index->setMonitoringIntervals(300ms, 1h);
    build();
    // No event of the vault folder and no timer: only the watches of the folders below it see these.
    write(QStringLiteral("deep/er/second.md"), "also below");
    QTRY_COMPARE_WITH_TIMEOUT(
        indexedNames(), (QStringList {QStringLiteral("deep/er/inside.md"), QStringLiteral("deep/er/second.md")}), 5000);
    write(QStringLiteral("deep/er/inside.md"), "below the top, edited");
    // An edit leaves the list of names as it was, so the wait is on the stored text.
    QTRY_COMPARE_WITH_TIMEOUT(
        storedText(QStringLiteral("deep/er/inside.md")), QStringLiteral("below the top, edited"), 5000);
    QVERIFY(QFile::remove(notePath(QStringLiteral("deep/er/second.md"))));
    QTRY_COMPARE_WITH_TIMEOUT(indexedNames(), QStringList {QStringLiteral("deep/er/inside.md")}, 5000);
}

void TestChangeDetection::refreshSeesFoldersMadeRenamedAndDeletedDeepInTheTree()
{
    write(QStringLiteral("a/b/keep.md"), "kept");
    write(QStringLiteral("a/b/moved/m.md"), "moved along");
    write(QStringLiteral("x/y/z/gone/g.md"), "to be deleted");
    build();
    refresh(); // the first refresh after a build lists the whole tree

    write(QStringLiteral("one/two/three/deep.md"), "three folders down");
    // The folder gets a new parent and a new name at once, and m.md must follow it without being
    // touched itself.
    QVERIFY(QDir(m_vault).rename(QStringLiteral("a/b/moved"), QStringLiteral("x/y/renamed")));
    QVERIFY(QDir(notePath(QStringLiteral("x/y/z/gone"))).removeRecursively());
    // One refresh has to cover three changes: a new chain of folders, a moved folder and a deleted
    // one. The full list of names also shows that no old path remains.
    refresh();
    QCOMPARE(indexedNames(),
        (QStringList {QStringLiteral("a/b/keep.md"), QStringLiteral("one/two/three/deep.md"),
            QStringLiteral("x/y/renamed/m.md")}));

    // The new and renamed folders are watched in their turn.
    write(QStringLiteral("one/two/three/four/deeper.md"), "four down");
    write(QStringLiteral("x/y/renamed/n.md"), "beside m");
    refresh();
    QCOMPARE(indexedNames(),
        (QStringList {QStringLiteral("a/b/keep.md"), QStringLiteral("one/two/three/deep.md"),
            QStringLiteral("one/two/three/four/deeper.md"), QStringLiteral("x/y/renamed/m.md"),
            QStringLiteral("x/y/renamed/n.md")}));

    // An edit in place, with no new entry in any folder.
    write(QStringLiteral("a/b/keep.md"), "kept and edited");
    refresh();
    QCOMPARE(storedText(QStringLiteral("a/b/keep.md")), QStringLiteral("kept and edited"));
}

void TestChangeDetection::refreshFallsBackToTheWholeTreeWhenFoldersAreUnwatched()
{
    write(QStringLiteral("a/b/c/first.md"), "one");
    // Set before the build, which is when the folders come under watch. The vault has a, a/b and
    // a/b/c below it, more than two watches can cover, and the new note goes into the deepest.
    m_index->setFolderWatchLimit(2);
    build();
    refresh();
    write(QStringLiteral("a/b/c/second.md"), "two");
    refresh();
    QCOMPARE(indexedNames(), (QStringList {QStringLiteral("a/b/c/first.md"), QStringLiteral("a/b/c/second.md")}));
}

void TestChangeDetection::refreshWithoutAWatchedFolderDoesNothing()
{
    LogCapture log;
    // Before the first build no folder is monitored, so the call returns a finished future and
    // logs nothing. After the build the same call logs its request.
    const QFuture<void> refreshed = m_index->refreshIndex();
    QVERIFY(refreshed.isFinished());
    QVERIFY(log.lines().isEmpty());

    build();
    log.clear();
    refresh();
    QCOMPARE(log.count(QStringLiteral("Manual index refresh requested")), 1);
}

void TestChangeDetection::runsOneScanAtATimeWithOneFollowing()
{
    // Three hundred notes keep the first scan busy while the next two requests are made; the check
    // that it has not finished confirms this.
    for (int i = 0; i < 300; ++i)
        write(QStringLiteral("n%1.md").arg(i), "note");
    build();
    for (int i = 0; i < 300; ++i)
        write(QStringLiteral("n%1.md").arg(i), "note, edited");

    LogCapture log;
    const QFuture<void> first = m_index->scanForChanges(m_vault);
    QVERIFY(!first.isFinished());
    // Made while the first runs: served together by at most one scan after it.
    write(QStringLiteral("late.md"), "written during the scan");
    // A refresh and a scan asked for during a running scan share the one that follows, so waiting
    // for both also means that the first has ended.
    const QFuture<void> second = m_index->refreshIndex();
    const QFuture<void> third = m_index->scanForChanges(m_vault);
    waitFor(second);
    waitFor(third);
    QVERIFY(first.isFinished());
    const QStringList summaries = log.lines().filter(QStringLiteral("Index updated: "));
    QVERIFY(summaries.size() <= 2);
    int changed = 0;
    // Takes the number from each summary: "Index updated: 300 file(s) changed" gives 300. The late
    // note may fall into either scan, so the sum can come from 301 alone or from 300 and 1.
    for (const QString &line : summaries)
        changed += line.section(QStringLiteral("Index updated: "), 1).section(u' ', 0, 0).toInt();
    QCOMPARE(changed, 301); // no note seen twice, as overlapping scans would
    QCOMPARE(log.count(QStringLiteral("New file detected: late.md")), 1);
    QCOMPARE(m_index->maps().fileMetadata().size(), 301);
}

void TestChangeDetection::dropsScansWhileABuildRuns()
{
    write(QStringLiteral("a.md"), "alpha");
    build();
    for (int i = 0; i < 200; ++i)
        write(QStringLiteral("more/n%1.md").arg(i), "note");
    // Names the vault with a slash at the end, unlike m_vault, so the scan below must be dropped
    // although the two paths are spelled differently.
    const QFuture<void> rebuild = m_index->buildIndex(m_folder->filePath(QStringLiteral("vault/")));
    LogCapture log;
    // The scan is dropped, not queued: its future is finished at once. The build lists the vault
    // itself and ends with all 201 notes.
    QVERIFY(m_index->scanForChanges(m_vault).isFinished());
    waitFor(rebuild);
    QVERIFY(!log.contains(QStringLiteral("New file detected")));
    QCOMPARE(m_index->maps().fileMetadata().size(), 201);
}

void TestChangeDetection::keepsTheNotesOfAVaultThatVanished()
{
    write(QStringLiteral("a.md"), "alpha");
    write(QStringLiteral("sub/b.md"), "beta");
    build();
    refresh();
    const QString moved = m_folder->filePath(QStringLiteral("moved vault"));
    // Moving the whole folder away makes the vault impossible to list, which is not the same as a
    // vault without notes.
    QVERIFY(QDir().rename(m_vault, moved));

    LogCapture log;
    refresh();
    scan();
    QCOMPARE(m_index->indexStatus(), IndexStatus::error(QStringLiteral("Failed to enumerate files")));
    // Both the refresh and the scan fail, but the failure is logged once.
    QCOMPARE(log.count(QStringLiteral("Failed to scan vault at ")), 1);
    // Had the failed listing been taken for an empty vault, both notes would have been removed
    // here.
    QCOMPARE(m_index->maps().fileMetadata().size(), 2);
    QVERIFY(QFile::exists(QDir(moved).filePath(QStringLiteral("sub/b.md"))));
    // No search names a note that is not there, from the maps or from the store.
    QCOMPARE(foundPaths(m_index->searchNotes(QStringLiteral("md"), m_vault)), QStringList());
    QCOMPARE(foundPaths(m_index->searchContent(QStringLiteral("alpha "), m_vault)), QStringList());

    // Back where it was: the next scan finds it as it left.
    QVERIFY(QDir().rename(moved, m_vault));
    scan();
    QCOMPARE(m_index->indexStatus(), IndexStatus::ready());
    QCOMPARE(indexedNames(), (QStringList {QStringLiteral("a.md"), QStringLiteral("sub/b.md")}));
    QCOMPARE(foundPaths(m_index->searchNotes(QStringLiteral("md"), m_vault)).size(), 2);
    QCOMPARE(foundPaths(m_index->searchContent(QStringLiteral("alpha "), m_vault)),
        QStringList {QDir(m_vault).filePath(QStringLiteral("a.md"))});
}

void TestChangeDetection::rescansAVaultThatComesBackAfterAFailedBuild()
{
    QVERIFY(QDir(m_vault).removeRecursively());
    waitFor(m_index->buildIndex(m_vault));
    QCOMPARE(m_index->indexStatus(), IndexStatus::error(QStringLiteral("Failed to enumerate files")));
    // Watched all the same, so that the scans find it once it is there.
    QCOMPARE(m_index->monitoredPath(), m_vault);

    // Writing the note brings back the vault folder that was deleted above.
    write(QStringLiteral("a.md"), "alpha");
    scan();
    QCOMPARE(m_index->indexStatus(), IndexStatus::ready());
    QCOMPARE(indexedNames(), QStringList {QStringLiteral("a.md")});
    // The store was not written by the failed build: the text is found in memory.
    const IndexSearchOutcome found = resultOf(m_index->searchContent(QStringLiteral("alpha "), m_vault));
    QCOMPARE(found.results.size(), 1);
    QCOMPARE(found.results.first().matchType, MatchType::content);
}

void TestChangeDetection::leavesTheOldVaultAloneWhenAnotherFailsToBuild()
{
    write(QStringLiteral("a.md"), "alpha");
    build();
    const QString moved = m_folder->filePath(QStringLiteral("moved vault"));
    QVERIFY(QDir().rename(m_vault, moved));
    // Finds the vault missing while it is still the one asked for. The build below then makes
    // another folder the current one, although it fails too.
    scan();
    waitFor(m_index->buildIndex(m_folder->filePath(QStringLiteral("missing"))));

    // The old vault comes back, but it is no longer the one asked for: nothing of it returns,
    // and the failure of the build asked for last stays.
    QVERIFY(QDir().rename(moved, m_vault));
    scan();
    // A vault that merely vanished keeps its notes in the maps; once a build of another folder was
    // asked for, they are gone.
    QCOMPARE(indexedNames(), QStringList());
    QCOMPARE(m_index->indexStatus(), IndexStatus::error(QStringLiteral("Failed to enumerate files")));
}

void TestChangeDetection::keepsNotesWhoseNamesAreNotUtf8()
{
    // Two names that QFile::decodeName would both read as "caf\uFFFD one.md".
    const QList<QByteArray> names {QByteArray("caf\xe9 one.md"), QByteArray("caf\xe8 one.md")};
    for (const QByteArray &name : names) {
        // Opened by its raw bytes, because QFile would encode the name from a QString and could
        // not produce a lone 0xe9 or 0xe8.
        const int fd = ::open((QFile::encodeName(m_vault) + '/' + name).constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0 && ::write(fd, "latin words", 11) == 11);
        ::close(fd);
    }
    // Kept in a named variable so that it runs when the test function returns, also after a failed
    // check, and before cleanup() removes the folder.
    const auto removeNotes = removedAtEnd(names);
    LogCapture log;
    build();
    refresh();
    scan();
    // If paths were kept as decoded text, both notes would share one key and the size would be 1.
    QCOMPARE(m_index->maps().fileMetadata().size(), 2);
    QVERIFY(!log.contains(QStringLiteral("Failed to extract metadata")));
    QVERIFY(!log.contains(QStringLiteral("New file detected")));
    QCOMPARE(query(m_databasePath, "SELECT count(*) FROM content_index"), QStringLiteral("2"));

    const IndexSearchOutcome found = resultOf(m_index->searchContent(QStringLiteral("latin words"), m_vault));
    QCOMPARE(found.results.size(), 2);
    QByteArrayList foundNames;
    for (const IndexSearchResult &result : found.results) {
        QCOMPARE(result.matchType, MatchType::fullText);
        // Both titles show the same replacement character; the path is what tells the notes apart.
        QCOMPARE(result.title, QStringLiteral("caf\uFFFD one"));
        // Turns the path back into the bytes of the file name; the added 1 skips the slash after
        // the vault's path.
        foundNames.append(FileNameCodec::encode(result.path).mid(QFile::encodeName(m_vault).size() + 1));
    }
    std::sort(foundNames.begin(), foundNames.end());
    // In byte order 0xe8 comes before 0xe9, so the second name is expected first.
    QCOMPARE(foundNames, (QByteArrayList {names.at(1), names.at(0)}));
    // The word search that reads the texts back from the store finds them too, with their texts.
    const IndexSearchOutcome words = resultOf(m_index->searchContent(QStringLiteral("atin word"), m_vault));
    // The searched text starts and ends inside a word. The match is reported as content where the
    // whole words above gave fullText.
    QCOMPARE(words.results.size(), 2);
    for (const IndexSearchResult &result : words.results) {
        QCOMPARE(result.matchType, MatchType::content);
        QCOMPARE(result.snippet, QStringLiteral("latin words"));
    }

    // Deleting one of two notes whose names look alike must remove its own row and leave the
    // other's.
    QVERIFY(::unlink((QFile::encodeName(m_vault) + '/' + names.at(0)).constData()) == 0);
    scan();
    QCOMPARE(m_index->maps().fileMetadata().size(), 1);
    QCOMPARE(query(m_databasePath, "SELECT count(*) FROM content_index"), QStringLiteral("1"));
}

// A name that begins with a byte-order mark, alone or beside a byte that is not UTF-8: read as text it
// loses the mark and names no file.
void TestChangeDetection::keepsNotesWhoseNamesBeginWithAByteOrderMark()
{
    // In byte order, as the names found are sorted.
    const QList<QByteArray> names {QByteArray("\xef\xbb\xbf"
                                              "marked note.md"),
        QByteArray("\xef\xbb\xbf\xff marked.md")};
    // Taken before the files are made, so a failure halfway through the loop still removes those
    // already there.
    const auto removeNotes = removedAtEnd(names);
    for (const QByteArray &name : names) {
        const int fd = ::open((QFile::encodeName(m_vault) + '/' + name).constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0 && ::write(fd, "unusual words", 13) == 13);
        ::close(fd);
    }
    LogCapture log;
    build();
    refresh();
    scan();
    QCOMPARE(m_index->maps().fileMetadata().size(), 2);
    QVERIFY(!log.contains(QStringLiteral("Failed to extract metadata")));
    QVERIFY(!log.contains(QStringLiteral("New file detected")));

    // The first text occurs in the names and the second in the contents. Both searches must return
    // both notes with the mark still in their paths. The loop variable hides the query helper
    // inside this loop.
    for (const QString &query : {QStringLiteral("marked"), QStringLiteral("unusual words")}) {
        const IndexSearchOutcome found = resultOf(m_index->searchContent(query, m_vault));
        QByteArrayList foundNames;
        for (const IndexSearchResult &result : found.results)
            foundNames.append(FileNameCodec::encode(result.path).mid(QFile::encodeName(m_vault).size() + 1));
        std::sort(foundNames.begin(), foundNames.end());
        QCOMPARE(foundNames, names);
    }
}

void TestChangeDetection::saysOnceThatAPathIsTooLong()
{
    // Folders of 200 bytes, one in the other, until a note's path passes the system's limit; made and
    // removed through descriptors, as no call takes the whole path.
    const QByteArray folderName(200, 'f');
    const QByteArray noteName = QByteArray(200, 'n') + ".md";
    // Holds one descriptor per level, the vault's first. Each folder is made and opened relative
    // to the one before, so the calls see short names.
    QList<int> folders {::open(QFile::encodeName(m_vault).constData(), O_RDONLY | O_DIRECTORY)};
    qsizetype length = QFile::encodeName(m_vault).size();
    // Each turn adds 201 bytes, a slash and a folder name, until the note's path no longer fits.
    // With a PATH_MAX of 4096 and a vault path of 20 bytes that takes 20 folders: 4040 bytes, and
    // 4244 with the note. The innermost folder's own path still fits, so the note is what gets
    // skipped.
    while (length + 1 + noteName.size() < PATH_MAX) {
        QVERIFY(::mkdirat(folders.last(), folderName.constData(), 0755) == 0);
        folders.append(::openat(folders.last(), folderName.constData(), O_RDONLY | O_DIRECTORY));
        length += 1 + folderName.size();
    }
    const int note = ::openat(folders.last(), noteName.constData(), O_WRONLY | O_CREAT, 0644);
    QVERIFY(note >= 0);
    ::close(note);
    // An ordinary note beside the deep one shows that the build and the scans carry on past the
    // skipped path.
    write(QStringLiteral("short.md"), "short");
    const auto removeTree = qScopeGuard([&folders, &folderName, &noteName] {
        ::unlinkat(folders.last(), noteName.constData(), 0);
        // A folder must be empty to be removed, so this goes from the innermost outwards, each
        // removed through its parent's descriptor. Index 0 is the vault, which is closed but left
        // in place.
        for (qsizetype i = folders.size() - 1; i > 0; --i) {
            ::close(folders.at(i));
            ::unlinkat(folders.at(i - 1), folderName.constData(), AT_REMOVEDIR);
        }
        ::close(folders.first());
    });

    LogCapture log;
    // QTest fails the test if this warning does not arrive, and one call covers one message.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Skipping a path longer than 4095 bytes: ")));
    build();
    scan();
    scan();
    QCOMPARE(indexedNames(), QStringList {QStringLiteral("short.md")});
    // The build and both scans come across the same path, yet the line appears once in all.
    QCOMPARE(log.count(QStringLiteral("Skipping a path longer than 4095 bytes: ")), 1);
    QVERIFY(log.contains(QString::fromLatin1(noteName)));
}

// No window is needed, but the timers, the folder watches and the waiting above rely on the event
// loop of a core application.
QTEST_GUILESS_MAIN(TestChangeDetection)
#include "tst_changedetection.moc"
