// The index service end to end on temporary vaults and real database files: published state,
// batches and progress, duplicate and superseding builds, stale rows and failing stores.
#include "FileSizeLimit.h"
#include "IndexTestFolder.h"
#include "IndexTestHelpers.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "index/TagIndexService.h"
#include "index/build/IndexBuildJob.h"
#include "index/search/CachedSearchResult.h"
#include "index/search/SearchMetrics.h"
#include "index/store/IndexDatabase.h"

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <cerrno>
#include <optional>

#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using IndexTestHelpers::query;
using IndexTestHelpers::resultOf;
using IndexTestHelpers::waitFor;

// Used by logsSearchMetrics alone; its name is the prefix expected in the captured line.
Q_LOGGING_CATEGORY(lcTagIndexForTests, "test.index")

void writeNotes(const QString &vault, const QString &prefix, int count)
{
    // The prefix serves three times: as the folder, as a word of the text and as the tag. With
    // "work" the fourth note is "work/note 3.md" and reads "Note 3 of work #work", so both a
    // search for the prefix and a lookup of the tag find the whole group.
    for (int i = 0; i < count; ++i)
        TestSupport::writeFile(vault, QStringLiteral("%1/note %2.md").arg(prefix).arg(i),
            QStringLiteral("Note %1 of %2 #%2\n").arg(i).arg(prefix).toUtf8());
}

// A tmpfs of 2 MB mounted on a folder while it lives: a disk that is really full. Needs root.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const QString &folder)
        : m_folder(QFile::encodeName(folder))
    {
        // The folder has to exist before something can be mounted on it. A refused mount is not an
        // error here; it is kept in m_mounted for the test to skip on.
        QDir().mkpath(folder);
        m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, "size=2m") == 0;
    }
    ~SmallFileSystem()
    {
        // Detaching takes the mount out of the tree at once, even if a file on it is still open,
        // so the folder beneath can be removed afterwards.
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time.
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool isMounted() const { return m_mounted; }
    // A remount changes the size and leaves the files in place, so a store that ran out of room
    // can go on being used.
    bool grow() { return ::mount("tmpfs", m_folder.constData(), "tmpfs", MS_REMOUNT, "size=64m") == 0; }

private:
    // Kept in the form the system calls take, since the destructor and grow() pass it on again.
    QByteArray m_folder;
    bool m_mounted = false;
};

// A folder that can be made read-only: as root a tmpfs mounted on it and remounted read-only (root
// writes through permissions), otherwise its permissions.
class ReadOnlyFolder {
public:
    // Has to be made before the store is written: a mount hides what the folder held until then.
    explicit ReadOnlyFolder(const QString &folder)
        : m_folder(QFile::encodeName(folder))
    {
        QDir().mkpath(folder);
        if (::geteuid() == 0)
            m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, "size=16m") == 0;
    }
    ~ReadOnlyFolder()
    {
        // The permissions go back so that the temporary folder around this one can be emptied.
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
        else
            ::chmod(m_folder.constData(), 0755);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    // False where it cannot be done: root without the right to mount.
    bool makeReadOnly()
    {
        // Linux refuses this remount while a file on it is open for writing, so the service that
        // filled the store has to be gone by now.
        if (m_mounted)
            return ::mount(nullptr, m_folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        if (::geteuid() == 0)
            return false;
        const QString folder = QFile::decodeName(m_folder);
        // Both steps are needed: read-only files stop writes in place, and a folder without write
        // permission stops new files next to them, such as the journal SQLite makes.
        for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            QFile::setPermissions(folder + u'/' + name, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        return ::chmod(m_folder.constData(), 0555) == 0;
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

} // namespace

// Drives the service through its public calls and checks three places against each other: the
// published counts and statuses, the maps in memory, and the rows in the database file, read with
// query(). A restart is a second service on the same path, with the first one closed by its scope.
// Builds, scans and searches answer through futures, so a test waits on these before it looks.
// Some tests make the store fail by size limits, mounts or permissions, and skip where the system
// does not allow that.
class TestTagIndexService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void startsEmptyAndNotStarted();
    void comparesStatuses();
    void buildsInBatchesOfTen();
    void buildsAVaultWithoutNotes();
    void reportsAVaultThatCannotBeListed();
    void buildsAroundSpecialFiles();
    void skipsADuplicateRequest();
    void supersedesABuildOfAnotherFolder();
    void removesRowsOfNotesNoLongerInTheVault();
    void rebuildsADamagedDatabaseWithoutTouchingNotes();
    void rebuildsDamagedFullTextEntries();
    void worksFromMemoryWithoutADatabase();
    void searchesAStoreThatCannotBeWritten_data();
    void searchesAStoreThatCannotBeWritten();
    void failsABuildWhoseVaultVanished_data();
    void failsABuildWhoseVaultVanished();
    void reportsAStoreThatCannotBeWritten_data();
    void reportsAStoreThatCannotBeWritten();
    void searchesMemoryAfterAScanCouldNotWrite();
    void answersAShortSearchBeforeALongOne();
    void logsSearchMetrics();
    void expiresCachedResultsAfterFiveMinutes();

private:
    // Replaced before each test; the two paths below are taken from it and are of use only as long
    // as it lives.
    std::unique_ptr<IndexTestFolder> m_folder;
    QString m_vault;
    QString m_databasePath;
};

void TestTagIndexService::initTestCase()
{
    TestSupport::prepareApplication();
}

void TestTagIndexService::init()
{
    // Qt Test calls init before each test function and again before each row of its data, so no
    // row sees the database or notes of another.
    m_folder = std::make_unique<IndexTestFolder>(QStringLiteral("support/TagIndex.db"));
    m_vault = m_folder->vault();
    m_databasePath = m_folder->databasePath();
}

void TestTagIndexService::startsEmptyAndNotStarted()
{
    writeNotes(m_vault, QStringLiteral("a"), 3);
    {
        TagIndexService earlier(m_databasePath);
        waitFor(earlier.buildIndex(m_vault));
    }
    TagIndexService index(m_databasePath);
    // The database holds three rows by now, yet the new service shows nothing: opening a store
    // publishes no state, only a build does.
    QCOMPARE(index.indexStatus(), IndexStatus::notStarted());
    QVERIFY(!index.isIndexing());
    QCOMPARE(index.indexingProgress(), 0.0);
    QCOMPARE(index.indexedFileCount(), 0);
    QCOMPARE(index.totalFileCount(), 0);
    QVERIFY(!index.lastIndexUpdate().isValid());
    QVERIFY(index.maps().fileMetadata().isEmpty());
    QVERIFY(index.maps().tagToFiles().isEmpty());
    QVERIFY(index.monitoredPath().isEmpty());
}

void TestTagIndexService::comparesStatuses()
{
    QCOMPARE(IndexStatus::error(QStringLiteral("a")), IndexStatus::error(QStringLiteral("a")));
    QVERIFY(IndexStatus::error(QStringLiteral("a")) != IndexStatus::error(QStringLiteral("b")));
    // An error without a text is still an error: the kind of status is compared as well as the
    // message.
    QVERIFY(IndexStatus::error(QString()) != IndexStatus::ready());
    QCOMPARE(IndexStatus::ready(), IndexStatus::ready());
    QVERIFY(IndexStatus::building() != IndexStatus::updating());
}

void TestTagIndexService::buildsInBatchesOfTen()
{
    // 23 notes, plain.md and the folder old.md make 25 items, and the hidden one is not listed.
    // Batches of ten then end at 10, 20 and 25.
    writeNotes(m_vault, QStringLiteral("work"), 23);
    TestSupport::writeFile(m_vault, QStringLiteral("plain.md"), "---\ntags: [Solo]\n---\nno inline tag");
    QVERIFY(QDir(m_vault).mkdir(QStringLiteral("old.md"))); // listed, unreadable, still counted
    TestSupport::writeFile(m_vault, QStringLiteral(".trash/hidden.md"), "never listed");

    TagIndexService index(m_databasePath);
    // The spies are connected before the build starts, so that they hold every change it
    // publishes.
    QSignalSpy counts(&index, &TagIndexService::indexedFileCountChanged);
    QSignalSpy progress(&index, &TagIndexService::indexingProgressChanged);
    QSignalSpy statuses(&index, &TagIndexService::indexStatusChanged);
    QSignalSpy indexing(&index, &TagIndexService::isIndexingChanged);
    LogCapture log;

    const QFuture<void> build = index.buildIndex(m_vault);
    // True as soon as buildIndex returns, before the event loop has run, so a caller needs no
    // signal to know that a build is under way.
    QVERIFY(index.isIndexing());
    waitFor(build);

    QCOMPARE(index.totalFileCount(), 25);
    QCOMPARE(counts.size(), 3);
    QCOMPARE(counts[0][0].toInt(), 10);
    QCOMPARE(counts[1][0].toInt(), 20);
    QCOMPARE(counts[2][0].toInt(), 25);
    QCOMPARE(progress.size(), 3);
    // The progress is the count so far over the total: 10 of 25 is 0.4 and 20 of 25 is 0.8.
    QCOMPARE(progress[0][0].toDouble(), 0.4);
    QCOMPARE(progress[1][0].toDouble(), 0.8);
    QCOMPARE(progress[2][0].toDouble(), 1.0);
    QCOMPARE(statuses.size(), 2);
    QCOMPARE(statuses[0][0].value<IndexStatus>(), IndexStatus::building());
    QCOMPARE(statuses[1][0].value<IndexStatus>(), IndexStatus::ready());
    QCOMPARE(indexing.size(), 2);
    QVERIFY(!index.isIndexing());
    QVERIFY(index.lastIndexUpdate().isValid());
    QCOMPARE(index.monitoredPath(), m_vault);

    // One less than the indexed count: old.md counts as done, but as a folder it gives no
    // metadata. The store has 24 rows for the same reason.
    QCOMPARE(index.maps().fileMetadata().size(), 24);
    QCOMPARE(index.maps().tagToFiles().value(QStringLiteral("work")).size(), 23);
    QCOMPARE(index.maps().tagToFiles().value(QStringLiteral("solo")),
        QSet<QString> {QDir(m_vault).filePath(QStringLiteral("plain.md"))});
    // The two maps have to agree: each tag a note names must lead back to that note.
    for (const IndexedNote &note : index.maps().fileMetadata()) {
        for (const QString &tag : note.tags)
            QVERIFY(index.maps().tagToFiles().value(tag).contains(note.url));
    }
    // Written to the store, not kept in memory.
    QVERIFY(index.maps().cleanedContents().isEmpty());

    // Once by the build, and once by the scan of the whole tree that follows it, as by every scan.
    QTRY_COMPARE(
        log.count(QStringLiteral("Failed to extract metadata from %1").arg(m_vault + QStringLiteral("/old.md"))), 2);
    QVERIFY(log.contains(QStringLiteral("Index built successfully: 25 files in ")));
    QCOMPARE(query(m_databasePath, "SELECT count(*) FROM content_index"), QStringLiteral("24"));
    QCOMPARE(query(m_databasePath, "SELECT path FROM content_fts WHERE content_fts MATCH 'solo'"),
        QDir(m_vault).filePath(QStringLiteral("plain.md")));
}

void TestTagIndexService::buildsAVaultWithoutNotes()
{
    TestSupport::writeFile(m_vault, QStringLiteral("readme.txt"), "not a note");
    TagIndexService index(m_databasePath);
    LogCapture log;
    waitFor(index.buildIndex(m_vault));
    QCOMPARE(index.indexStatus(), IndexStatus::ready());
    QCOMPARE(index.totalFileCount(), 0);
    QCOMPARE(index.indexedFileCount(), 0);
    // With no files the progress stays at 0.0 although the build succeeded, so the end of a build
    // is to be read from the status, not from a progress of 1.0.
    QCOMPARE(index.indexingProgress(), 0.0);
    QVERIFY(log.contains(QStringLiteral("Index built successfully: 0 files in ")));
}

void TestTagIndexService::reportsAVaultThatCannotBeListed()
{
    writeNotes(m_vault, QStringLiteral("a"), 2);
    TagIndexService index(m_databasePath);
    waitFor(index.buildIndex(m_vault));
    const QDateTime builtAt = index.lastIndexUpdate();

    LogCapture log;
    waitFor(index.buildIndex(m_folder->filePath(QStringLiteral("unmounted"))));
    QCOMPARE(index.indexStatus(), IndexStatus::error(QStringLiteral("Failed to enumerate files")));
    QVERIFY(!index.isIndexing());
    // A failed listing empties the maps, though the store keeps its rows. The time of the last
    // update also stays that of the build that worked.
    QVERIFY(index.maps().fileMetadata().isEmpty());
    QCOMPARE(index.totalFileCount(), 0);
    QCOMPARE(index.lastIndexUpdate(), builtAt);
    QVERIFY(log.contains(QStringLiteral("Failed to build index: Failed to enumerate files")));
    // Nothing is saved: the rows of the last good build stay.
    QCOMPARE(query(m_databasePath, "SELECT count(*) FROM content_index"), QStringLiteral("2"));

    // The last good vault is no longer watched: a scan of it brings nothing back and the failure stays.
    waitFor(index.scanForChanges(m_vault));
    QVERIFY(index.maps().fileMetadata().isEmpty());
    QCOMPARE(index.indexStatus(), IndexStatus::error(QStringLiteral("Failed to enumerate files")));
}

void TestTagIndexService::buildsAroundSpecialFiles()
{
    m_folder->writeNote(QStringLiteral("plain.md"), "an ordinary note");
    QCOMPARE(::mkfifo(QFile::encodeName(QDir(m_vault).filePath(QStringLiteral("pipe.md"))).constData(), 0600), 0);
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), QDir(m_vault).filePath(QStringLiteral("zero.md"))));

    TagIndexService index(m_databasePath);
    waitFor(index.buildIndex(m_vault));
    QCOMPARE(index.indexStatus(), IndexStatus::ready());
    // The pipe and the device are left out at the listing, so they are not in the total. A plain
    // open of the pipe would wait for a writer and hold up the build.
    QCOMPARE(index.totalFileCount(), 1);
    QCOMPARE(query(m_databasePath, "SELECT path FROM content_fts WHERE content_fts MATCH 'ordinary'"),
        QDir(m_vault).filePath(QStringLiteral("plain.md")));
}

void TestTagIndexService::skipsADuplicateRequest()
{
    writeNotes(m_vault, QStringLiteral("a"), 30);
    TagIndexService index(m_databasePath);
    LogCapture log;
    const QFuture<void> first = index.buildIndex(m_vault);
    const QFuture<void> duplicate = index.buildIndex(m_vault);
    // The second future is finished at once and does not follow the running build. Waiting on it
    // says nothing about the index; only the first one does.
    QVERIFY(duplicate.isFinished());
    QVERIFY(log.contains(QStringLiteral("Already indexing vault at %1, skipping duplicate request").arg(m_vault)));
    waitFor(first);
    QCOMPARE(index.indexStatus(), IndexStatus::ready());
    QCOMPARE(index.maps().fileMetadata().size(), 30);
}

void TestTagIndexService::supersedesABuildOfAnotherFolder()
{
    const QString other = m_folder->filePath(QStringLiteral("other"));
    // The two counts, 200 and 15, differ so that any number published later tells which build it
    // came from.
    writeNotes(m_vault, QStringLiteral("old"), 200);
    writeNotes(other, QStringLiteral("new"), 15);

    TagIndexService index(m_databasePath);
    QSignalSpy totals(&index, &TagIndexService::totalFileCountChanged);
    const QFuture<void> first = index.buildIndex(m_vault);
    const QFuture<void> second = index.buildIndex(other);
    waitFor(second);
    waitFor(first);
    // Calls still queued by the first build are delivered here, so that a late one would show in
    // the checks below.
    QCoreApplication::processEvents();

    QCOMPARE(index.indexStatus(), IndexStatus::ready());
    QCOMPARE(index.monitoredPath(), other);
    QCOMPARE(index.totalFileCount(), 15);
    QCOMPARE(index.indexedFileCount(), 15);
    for (const QVariantList &signal : totals)
        QVERIFY(signal[0].toInt() != 200); // the superseded build published nothing
    QCOMPARE(index.maps().fileMetadata().size(), 15);
    // With the slash, a folder whose name merely begins with "other" would not pass.
    for (const QString &path : index.maps().fileMetadata().keys())
        QVERIFY(path.startsWith(other + u'/'));
    // Both builds use one database, so this and the next check show that the rows of the first did
    // not end up beside those of the second.
    QCOMPARE(query(m_databasePath, "SELECT count(*) FROM content_index"), QStringLiteral("15"));
    QCOMPARE(
        query(m_databasePath, "SELECT count(*) FROM content_fts WHERE content_fts MATCH 'old'"), QStringLiteral("0"));
}

void TestTagIndexService::removesRowsOfNotesNoLongerInTheVault()
{
    const QString previousVault = m_folder->filePath(QStringLiteral("previous"));
    writeNotes(previousVault, QStringLiteral("p"), 4);
    writeNotes(m_vault, QStringLiteral("a"), 3);
    {
        TagIndexService earlier(m_databasePath);
        waitFor(earlier.buildIndex(previousVault));
        // The same database goes from one vault to the other, so rows of the first may not outlast
        // this build.
        waitFor(earlier.buildIndex(m_vault));
    }
    // Removed while no service is running, so only the comparison made by the next build can
    // notice it.
    QVERIFY(QFile::remove(QDir(m_vault).filePath(QStringLiteral("a/note 1.md"))));

    TagIndexService index(m_databasePath);
    waitFor(index.buildIndex(m_vault));
    // The notes of the previous vault are named note 0 to note 3. A row left from there would show
    // as a repeated title or as "note 3", and the removed note as "note 1". The full-text table is
    // checked as well, because both have to lose the row.
    QCOMPARE(query(m_databasePath, "SELECT title FROM content_index ORDER BY title"), QStringLiteral("note 0|note 2"));
    QCOMPARE(query(m_databasePath, "SELECT title FROM content_fts ORDER BY title"), QStringLiteral("note 0|note 2"));
}

void TestTagIndexService::rebuildsADamagedDatabaseWithoutTouchingNotes()
{
    writeNotes(m_vault, QStringLiteral("a"), 5);
    const QString notePath = QDir(m_vault).filePath(QStringLiteral("a/note 0.md"));
    // Kept to show at the end that repairing the index left the note itself byte for byte as it
    // was.
    const QByteArray noteBytes = TestSupport::readFile(notePath);
    TestSupport::writeFile(
        QFileInfo(m_databasePath).absolutePath(), QStringLiteral("TagIndex.db"), QByteArray(8192, '\x01'));

    LogCapture log;
    // The file in its place is 8192 bytes that are no SQLite database. The service has to replace
    // it and fill it from the notes, and end as ready as after any other build.
    TagIndexService index(m_databasePath);
    waitFor(index.buildIndex(m_vault));
    QVERIFY(log.contains(QStringLiteral("Index database is damaged")));
    QCOMPARE(index.indexStatus(), IndexStatus::ready());
    QCOMPARE(query(m_databasePath, "SELECT count(*) FROM content_fts"), QStringLiteral("5"));
    QCOMPARE(TestSupport::readFile(notePath), noteBytes);
}

void TestTagIndexService::rebuildsDamagedFullTextEntries()
{
    writeNotes(m_vault, QStringLiteral("a"), 5);
    {
        TagIndexService earlier(m_databasePath);
        waitFor(earlier.buildIndex(m_vault));
    }
    // The pages stay sound; only what the full-text table keeps in them is lost.
    QCOMPARE(
        query(m_databasePath, "UPDATE content_fts_data SET block = zeroblob(length(block)) WHERE id > 10"), QString());
    // The database passes SQLite's own quick check here, so the damage reported below has to be
    // found by looking at the full-text table itself.
    QCOMPARE(query(m_databasePath, "PRAGMA quick_check"), QStringLiteral("ok"));

    LogCapture log;
    TagIndexService index(m_databasePath);
    waitFor(index.buildIndex(m_vault));
    QVERIFY(log.contains(QStringLiteral("Index database is damaged")));
    QCOMPARE(index.indexStatus(), IndexStatus::ready());
    QCOMPARE(
        query(m_databasePath, "SELECT count(*) FROM content_fts WHERE content_fts MATCH 'note'"), QStringLiteral("5"));
}

void TestTagIndexService::worksFromMemoryWithoutADatabase()
{
    writeNotes(m_vault, QStringLiteral("a"), 12);
    // A file stands where the database path needs a folder, which no rights can get round, so the
    // store fails to open for root too.
    TestSupport::writeFile(m_folder->path(), QStringLiteral("support-blocked"), "a file, not a folder");

    LogCapture log;
    TagIndexService index(m_folder->filePath(QStringLiteral("support-blocked/TagIndex.db")));
    waitFor(index.buildIndex(m_vault));
    waitFor(index.scanForChanges(m_vault));
    // The build and the scan both find no store, but the failure is logged once.
    QCOMPARE(log.count(QStringLiteral("Failed to open database: unable to open database file (Not a directory)")), 1);
    // The status carries the bare reason; message() puts the words about memory in front of it.
    QCOMPARE(index.indexStatus(),
        IndexStatus::readyInMemory(QStringLiteral("unable to open database file (Not a directory)")));
    QCOMPARE(index.indexStatus().message(),
        QStringLiteral("Index in memory only: unable to open database file (Not a directory)"));
    QCOMPARE(index.maps().fileMetadata().size(), 12);
    QCOMPARE(index.maps().tagToFiles().value(QStringLiteral("a")).size(), 12);
    // The notes keep their cleaned text, which the searches read when no store is open.
    QCOMPARE(index.maps().cleanedContents().size(), 12);
    QVERIFY(index.maps().cleanedContents().cbegin()->startsWith(QStringLiteral("Note ")));
}

void TestTagIndexService::searchesAStoreThatCannotBeWritten_data()
{
    // The first column names the state of the store, "kept" says whether it is opened read-only at
    // all, and "searched" whether its full-text table answers. A store behind the vault is kept
    // but not searched; one of an older form is neither.
    QTest::addColumn<QString>("store");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("searched");
    QTest::newRow("whole") << "whole" << true << true;
    QTest::newRow("behind the vault") << "behind" << true << false;
    QTest::newRow("of an older form") << "older" << false << false;
}

// A whole store on a read-only file system is searched as it stands while it holds what the vault
// does; one behind the vault or of no use leaves the texts to memory. Either way every note is found
// by its words, and so is a note changed since.
void TestTagIndexService::searchesAStoreThatCannotBeWritten()
{
    QFETCH(QString, store);
    QFETCH(bool, kept);
    QFETCH(bool, searched);
    const QString storeFolder = m_folder->filePath(QStringLiteral("read-only"));
    // Made before the service that fills the store, so that the store lands on the mount, and
    // destroyed after the one that reads it.
    ReadOnlyFolder readOnly(storeFolder);
    const QString database = storeFolder + QStringLiteral("/TagIndex.db");
    writeNotes(m_vault, QStringLiteral("a"), 12);
    {
        TagIndexService earlier(database);
        IndexTestHelpers::buildAndWait(earlier, m_vault);
    }
    // Setting the version to 0 marks the store as one of another form, while its rows stay.
    if (store == QLatin1String("older"))
        QCOMPARE(query(database, "PRAGMA user_version = 0"), QString());
    if (store == QLatin1String("behind"))
        TestSupport::writeFile(m_vault, QStringLiteral("a/note 3.md"), "Note 3 of a, edited since");
    // Comes after the changes to the database and after the earlier service has closed it, since
    // none of that is possible once the folder is read-only.
    if (!readOnly.makeReadOnly())
        QSKIP("Making the store read-only needs a tmpfs remounted read-only (root) or permissions (not root)");

    // Also a check: Qt Test fails the test if the announced warning does not come. The older store
    // gives no such warning, as it is not used.
    if (kept)
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^Index database cannot be written, searching it as it is")));
    TagIndexService index(database);
    waitFor(index.buildIndex(m_vault));
    // The system's reason: a read-only file system as root, else permissions.
    const QString reason = ::geteuid() == 0 ? qt_error_string(EROFS) : qt_error_string(EACCES);
    QCOMPARE(index.indexStatus(), kept ? IndexStatus::readyReadOnly(reason) : IndexStatus::readyInMemory(reason));
    const IndexSearchOutcome found = resultOf(index.searchContent(QStringLiteral("note of"), m_vault));
    QCOMPARE(found.results.size(), 12);
    // Each result has to come from the source the row names: the full-text table only for the
    // whole store, the texts in memory for the other two.
    for (const IndexSearchResult &result : found.results)
        QCOMPARE(result.matchType == MatchType::fullText, searched);
    // The edit was made after the store was written, so finding it shows that the text was read
    // from the note and not from the old row. In the other rows no note holds these words.
    const IndexSearchOutcome edited = resultOf(index.searchContent(QStringLiteral("edited since"), m_vault));
    QCOMPARE(edited.results.size(), store == QLatin1String("behind") ? 1 : 0);

    TestSupport::writeFile(m_vault, QStringLiteral("fresh.md"), "Written while the store is read-only");
    // The scan cannot save this note in any of the three rows, so the note has to be found through
    // memory.
    waitFor(index.scanForChanges(m_vault));
    const IndexSearchOutcome fresh = resultOf(index.searchContent(QStringLiteral("while the"), m_vault));
    QCOMPARE(fresh.results.size(), 1);
    QCOMPARE(QFileInfo(fresh.results.first().path).fileName(), QStringLiteral("fresh.md"));
}

void TestTagIndexService::failsABuildWhoseVaultVanished_data()
{
    QTest::addColumn<bool>("madeAgain");
    QTest::newRow("deleted") << false;
    QTest::newRow("deleted and made again") << true;
}

void TestTagIndexService::failsABuildWhoseVaultVanished()
{
    QFETCH(bool, madeAgain);
    writeNotes(m_vault, QStringLiteral("a"), 25);
    // The job is run directly, without the service, so that its outcome and its callbacks can be
    // seen.
    IndexDatabase database(m_databasePath);
    database.initialize();
    QThreadPool readers;
    IndexBuildJob job(m_vault);
    IndexBuildJob::Observer observer;
    observer.listed = [](int) {};
    bool deleted = false;
    // After the first batch, on the build's own thread, so that the rest of the build sees it gone.
    observer.batchRead = [&](const QList<FileMetadata> &, int) {
        // The exchange returns the old value: false at the first batch, which goes on to delete,
        // and true from then on. Otherwise a later batch would delete the folder that had been
        // made again.
        if (std::exchange(deleted, true))
            return;
        // Ten of the 25 notes have been read by now and 15 are still to come.
        QDir(m_vault).removeRecursively();
        // The path then names a folder that can be listed, but with one note of another name. Its
        // existence alone must not let the build pass.
        if (madeAgain)
            writeNotes(m_vault, QStringLiteral("b"), 1);
    };

    QCOMPARE(job.run(&database, readers, observer), IndexBuildJob::Outcome::failed);
    QCOMPARE(job.failureDescription(), QStringLiteral("Failed to enumerate files"));
    // Not even the ten notes read before the folder went may remain as rows.
    QCOMPARE(query(m_databasePath, "SELECT count(*) FROM content_index"), QStringLiteral("0"));
}

void TestTagIndexService::reportsAStoreThatCannotBeWritten_data()
{
    QTest::addColumn<bool>("fullFileSystem");
    QTest::addColumn<QString>("reason");
    QTest::newRow("file size limit") << false << "disk I/O error";
    QTest::newRow("full file system") << true << "database or disk is full";
}

void TestTagIndexService::reportsAStoreThatCannotBeWritten()
{
    QFETCH(bool, fullFileSystem);
    QFETCH(QString, reason);
    // Declared before the service, so that the database is closed before its file system is
    // unmounted.
    std::optional<SmallFileSystem> small;
    QString databasePath = m_databasePath;
    if (fullFileSystem) {
        small.emplace(m_folder->filePath(QStringLiteral("small")));
        if (!small->isMounted())
            QSKIP("Mounting a 2 MB tmpfs for the full disk needs root; the file size limit stands in for it");
        databasePath = m_folder->filePath(QStringLiteral("small/TagIndex.db"));
    }
    TestSupport::writeFile(m_vault, QStringLiteral("small.md"), "A small note");
    TagIndexService index(databasePath);
    // This first build has all the room it needs, so small.md has a sound row before the writing
    // starts to fail.
    IndexTestHelpers::buildAndWait(index, m_vault);
    // 30 notes of 64 KB of words of their own: twice their text and their full-text entries pass 2 MB.
    for (int i = 0; i < 30; ++i) {
        // Every word after the opening carries the number of its note: w7x900 is in "large 7.md"
        // and nowhere else. "shared" is in all thirty and not in small.md.
        QByteArray text = QStringLiteral("Note %1 shared ").arg(i).toUtf8();
        for (int word = 0; text.size() < 65536; ++word)
            text += QStringLiteral("w%1x%2 ").arg(i).arg(word).toUtf8();
        TestSupport::writeFile(m_vault, QStringLiteral("large %1.md").arg(i), text);
    }

    // An optional, so that the limit can be lifted in the middle of the test while the service
    // lives on.
    std::optional<FileSizeLimit> limit;
    if (!fullFileSystem)
        limit.emplace(512 * 1024);
    LogCapture log;
    waitFor(index.buildIndex(m_vault));
    QCOMPARE(index.indexStatus(), IndexStatus::error(QStringLiteral("The index could not be written: ") + reason));
    QVERIFY(!index.isIndexing());
    // The first failed row ends the writing: one line, not one for every note after it.
    QCOMPARE(log.count(QStringLiteral("Failed to save content to database: ") + reason), 1);
    QVERIFY(log.contains(QStringLiteral("Failed to build index: The index could not be written: ") + reason));
    // The notes were read all the same; the full-text table, which no longer describes the vault,
    // is not asked until a build writes it again: the word search over memory answers, also for the
    // notes the store never got and for what a later scan read, whose writes fail too.
    QCOMPARE(index.maps().fileMetadata().size(), 31);
    QCOMPARE(index.maps().cleanedContents().size(), 31);
    IndexSearchOutcome found = resultOf(index.searchContent(QStringLiteral("small note"), m_vault));
    QCOMPARE(found.results.size(), 1);
    // The match type tells the source: content is the search over memory, fullText the table in
    // the store.
    QCOMPARE(found.results.first().matchType, MatchType::content);
    found = resultOf(index.searchContent(QStringLiteral("w7x900"), m_vault));
    QCOMPARE(found.results.size(), 1);
    QCOMPARE(found.results.first().path, QDir(m_vault).filePath(QStringLiteral("large 7.md")));
    QVERIFY(found.results.first().snippet.value_or(QString()).startsWith(QStringLiteral("Note 7 shared w7x0 ")));
    QCOMPARE(resultOf(index.searchContent(QStringLiteral("shared note"), m_vault)).results.size(), 30);

    TestSupport::writeFile(m_vault, QStringLiteral("small.md"), "A small edited note");
    waitFor(index.scanForChanges(m_vault));
    found = resultOf(index.searchContent(QStringLiteral("edited"), m_vault));
    QCOMPARE(found.results.size(), 1);
    QCOMPARE(found.results.first().snippet, QStringLiteral("A small edited note"));

    // With room again, the next build writes the store, and the searches read it again.
    limit.reset();
    // Lifting the limit is enough for the first row; the small file system has to be given more
    // space.
    if (small)
        QVERIFY(small->grow());
    IndexTestHelpers::buildAndWait(index, m_vault);
    // With the store whole again, the texts are not held in memory a second time.
    QVERIFY(index.maps().cleanedContents().isEmpty());
    found = resultOf(index.searchContent(QStringLiteral("shared note"), m_vault));
    QCOMPARE(found.results.size(), 30);
    QCOMPARE(found.results.first().matchType, MatchType::fullText);
    QCOMPARE(query(databasePath, "SELECT count(*) FROM content_index"), QStringLiteral("31"));
}

void TestTagIndexService::searchesMemoryAfterAScanCouldNotWrite()
{
    writeNotes(m_vault, QStringLiteral("a"), 3);
    TagIndexService index(m_databasePath);
    IndexTestHelpers::buildAndWait(index, m_vault);
    QVERIFY(index.maps().cleanedContents().isEmpty());

    // Its row alone is larger than the limit.
    QByteArray large = "A large note ";
    // 700 KB of text against a limit of 512 KB: this note cannot be stored, whatever else the scan
    // writes.
    while (large.size() < 700 * 1024)
        large += "filler ";
    TestSupport::writeFile(m_vault, QStringLiteral("large.md"), large);
    TestSupport::writeFile(m_vault, QStringLiteral("a/note 1.md"), "Note 1 rewritten");
    {
        // The limit holds for the scan only; the build further down writes without it.
        const FileSizeLimit limit(512 * 1024);
        waitFor(index.scanForChanges(m_vault));
    }
    // The store keeps its old rows: the notes the scan read answer from memory, the others with the
    // texts the store held for them.
    IndexSearchOutcome found = resultOf(index.searchContent(QStringLiteral("large filler"), m_vault));
    QCOMPARE(found.results.size(), 1);
    QCOMPARE(found.results.first().matchType, MatchType::content);
    QCOMPARE(resultOf(index.searchContent(QStringLiteral("rewritten"), m_vault)).results.size(), 1);
    found = resultOf(index.searchContent(QStringLiteral("of a"), m_vault));
    // Notes 0 and 2 still hold "of a". Note 1 has lost these words, so a third result would mean
    // that its old row was still being asked. The large note has no "of".
    QCOMPARE(found.results.size(), 2);
    QStringList snippets;
    for (const IndexSearchResult &result : found.results)
        snippets.append(result.snippet.value_or(QString()));
    snippets.sort();
    QCOMPARE(snippets, QStringList({QStringLiteral("Note 0 of a #a"), QStringLiteral("Note 2 of a #a")}));

    IndexTestHelpers::buildAndWait(index, m_vault);
    QVERIFY(index.maps().cleanedContents().isEmpty());
    QCOMPARE(resultOf(index.searchContent(QStringLiteral("rewritten"), m_vault)).results.first().matchType,
        MatchType::fullText);
}

void TestTagIndexService::answersAShortSearchBeforeALongOne()
{
    // One thread for every worker, as with MIRVALE_WORKER_THREADS=1.
    QThreadPool *global = QThreadPool::globalInstance();
    // The old thread count is read when the guard is made, before it is changed below, and set
    // back on every way out, a failed check included. The pool is shared by the whole process, so
    // later tests would otherwise run on one thread.
    const auto restoreThreads
        = qScopeGuard([global, threads = global->maxThreadCount()] { global->setMaxThreadCount(threads); });
    global->setMaxThreadCount(1);
    // 52 notes of 128 KB that all hold "common": its snippets read every one of them whole.
    for (int i = 0; i < 52; ++i) {
        QByteArray text = "common ";
        for (int word = 0; text.size() < 128 * 1024; ++word)
            text += QStringLiteral("n%1w%2 ").arg(i).arg(word).toUtf8();
        TestSupport::writeFile(m_vault, QStringLiteral("long %1.md").arg(i), text);
    }
    TestSupport::writeFile(m_vault, QStringLiteral("short.md"), "A rare word");
    TagIndexService index(m_databasePath);
    IndexTestHelpers::buildAndWait(index, m_vault);

    QStringList order;
    QFuture<IndexSearchOutcome> longSearch = index.searchContent(QStringLiteral("common"), m_vault);
    QFuture<IndexSearchOutcome> shortSearch = index.searchContent(QStringLiteral("rare"), m_vault);
    // A synchronous continuation attached to a running search is called where that search
    // finishes. The list thus shows the order of finishing, not the order in which the results are
    // waited for below.
    longSearch.then(QtFuture::Launch::Sync, [&order](const IndexSearchOutcome &) { order.append("long"); });
    shortSearch.then(QtFuture::Launch::Sync, [&order](const IndexSearchOutcome &) { order.append("short"); });
    // 52 notes match and 50 come back: the result list is capped.
    QCOMPARE(resultOf(longSearch).results.size(), 50);
    QCOMPARE(resultOf(shortSearch).results.size(), 1);
    // The long search was asked for first and there is one worker thread, so this order is
    // possible only if the long one does not keep the short one waiting to its end.
    QCOMPARE(order, QStringList({"short", "long"}));
}

void TestTagIndexService::logsSearchMetrics()
{
    // The first value is in seconds: 0.0123456 is 12.3456 ms, printed with two decimals as 12.35.
    SearchMetrics metrics {0.0123456, 3, true, 2};
    QCOMPARE(
        metrics.logLine(), QStringLiteral("Search completed: 12.35ms, 3 files scanned, cache hit: true, 2 results"));
    LogCapture log;
    metrics.log(lcTagIndexForTests());
    // The whole list is compared, so log() has to write exactly one line, with the text logLine()
    // gives.
    QCOMPARE(log.lines(), QStringList {QStringLiteral("test.index: ") + metrics.logLine()});
}

void TestTagIndexService::expiresCachedResultsAfterFiveMinutes()
{
    // A fixed time, handed to isExpired, keeps the test independent of the clock.
    const QDateTime now(QDate(2024, 6, 15), QTime(12, 0));
    CachedSearchResult entry;
    entry.timestamp = now.addSecs(-300);
    // Exactly 300 seconds is still fresh; the entry expires only beyond that.
    QVERIFY(!entry.isExpired(now));
    entry.timestamp = now.addMSecs(-300'500);
    // Half a second over the limit is enough. A comparison in whole seconds would cut 300.5 down
    // to 300 and call the entry fresh.
    QVERIFY(entry.isExpired(now));
}

QTEST_GUILESS_MAIN(TestTagIndexService)
#include "tst_tagindexservice.moc"
