// The scans a watched vault asks for: with a healthy watcher a scan of the marked folders lists nothing
// while nothing changed and only the changed folders otherwise; where the marks cannot be trusted (a
// folder left unwatched, the vault folder gone) the scan lists the whole tree. A real temporary vault;
// the index is a map the scans' results are applied to.
#include "TestSupport.h"
#include "index/IndexMaps.h"
#include "index/IndexWorkers.h"
#include "index/scan/ChangeScanner.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Walk = ChangeScanner::Walk;

} // namespace

// Each test runs against a new vault and scanner: init() builds them, the test writes real files,
// and scan() requests a scan and reports which walks began. Results reach the index map through
// the apply hook, so indexedNames() shows what the scans found, not what is on disk. Most checks
// come in such pairs, the kind of walk and the names it led to. Watching starts before a first
// scan fills the map, because the later scans build on both. The workers are shared by the tests,
// while vault, map and scanner are replaced for each one.
class TestChangeScanner : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestSupport::prepareApplication(); }
    void init();
    void cleanup();
    void listsNothingWhileTheVaultIsIdle();
    void findsAChangeMadeWhileIdle_data();
    void findsAChangeMadeWhileIdle();
    void walksTheWholeTreeWhenTheMarksCannotBeTrusted();
    void scansAMarkedChangeByItself();

private:
    QString notePath(const QString &relative) const { return QDir(m_vault->path()).filePath(relative); }
    void write(const QString &relative) { TestSupport::writeFile(m_vault->path(), relative, "text"); }
    // Scans and returns the walks that began for it.
    QList<Walk> scan(Walk walk);
    QStringList indexedNames() const;

    std::unique_ptr<QTemporaryDir> m_vault;
    IndexMaps m_indexed;
    IndexWorkers m_workers;
    // Declared last and so destroyed first, before the workers it was given and the map and vault
    // its hooks reach through this.
    std::unique_ptr<ChangeScanner> m_scanner;
};

void TestChangeScanner::init()
{
    m_vault = std::make_unique<QTemporaryDir>();
    m_indexed = IndexMaps();
    ChangeScanner::Hooks hooks;
    // Fixed to false, so a scan requested during a build is not covered here.
    hooks.isBuilding = [] { return false; };
    hooks.watchedFolder = [this] { return m_vault->path(); };
    // Closes the loop: what earlier scans applied is what the next scan is told is already
    // indexed.
    hooks.indexedNotes = [this] { return m_indexed.fileMetadata(); };
    hooks.apply = [this](const ChangeScan::Result &result) {
        // A change that is neither removed nor carries metadata is passed over, which also guards
        // the dereference below.
        for (const ChangeScan::Change &change : result.changes) {
            if (change.removed)
                m_indexed.removeFile(change.path);
            else if (change.metadata)
                m_indexed.addToIndex(*change.metadata);
        }
        // The changes are already in the map at this point, so the future handed back is a
        // finished one.
        return QtFuture::makeReadyFuture();
    };
    m_scanner = std::make_unique<ChangeScanner>(hooks, m_workers.scanner(), m_workers.readers());
}

void TestChangeScanner::cleanup()
{
    // Wait first, so no job still runs when the scanner goes; the vault goes last because the
    // hooks dereference it.
    m_workers.waitForDone();
    m_scanner.reset();
    m_vault.reset();
}

QList<Walk> TestChangeScanner::scan(Walk walk)
{
    QList<Walk> walks;
    // Connected before the request, so a walk that begins inside requestScan() is counted too.
    const QMetaObject::Connection counting = connect(
        m_scanner.get(), &ChangeScanner::scanStarted, this, [&walks](Walk started) { walks.append(started); });
    QFuture<void> done = m_scanner->requestScan(m_vault->path(), walk);
    // On failure the QTRY macro leaves with a bare return, which a function returning a list
    // cannot hold; the lambda confines it. It also runs the event loop while waiting.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 10000); }();
    // The slot refers to the local list, so it must not outlive this call.
    disconnect(counting);
    return walks;
}

QStringList TestChangeScanner::indexedNames() const
{
    QStringList names;
    for (const IndexedNote &note : m_indexed.fileMetadata())
        names.append(QDir(m_vault->path()).relativeFilePath(note.url));
    // Sorted, so the expected lists do not depend on the map's order.
    names.sort();
    return names;
}

void TestChangeScanner::listsNothingWhileTheVaultIsIdle()
{
    write(QStringLiteral("top.md"));
    write(QStringLiteral("a/b/deep.md"));
    m_scanner->startWatching(m_vault->path());
    // The first scan after watching starts has no tree to go by.
    QCOMPARE(scan(Walk::changedFolders), QList<Walk> {Walk::wholeTree});
    QCOMPARE(indexedNames(), (QStringList {QStringLiteral("a/b/deep.md"), QStringLiteral("top.md")}));
    // Repeated, because a scan that lists nothing must also leave the next one nothing to list.
    for (int tick = 0; tick < 3; ++tick)
        QCOMPARE(scan(Walk::changedFolders), QList<Walk> {});
}

void TestChangeScanner::findsAChangeMadeWhileIdle_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("written") << QStringLiteral(
        "write") << QStringList {QStringLiteral("a/b/deep.md"), QStringLiteral("a/b/new.md"), QStringLiteral("top.md")};
    // The old name has to go and the new one has to come within a single scan.
    QTest::newRow("renamed") << QStringLiteral("rename")
                             << QStringList {QStringLiteral("a/b/renamed.md"), QStringLiteral("top.md")};
    QTest::newRow("deleted") << QStringLiteral("delete") << QStringList {QStringLiteral("top.md")};
}

void TestChangeScanner::findsAChangeMadeWhileIdle()
{
    QFETCH(QString, action);
    QFETCH(QStringList, expected);
    write(QStringLiteral("top.md"));
    write(QStringLiteral("a/b/deep.md"));
    m_scanner->startWatching(m_vault->path());
    // Fills the map first, so that the walk checked below comes from the change alone.
    scan(Walk::wholeTree);

    // The last branch takes any action but these two, so a new row needs its own branch or it
    // deletes the note.
    if (action == u"write")
        write(QStringLiteral("a/b/new.md"));
    else if (action == u"rename")
        QVERIFY(QDir().rename(notePath(QStringLiteral("a/b/deep.md")), notePath(QStringLiteral("a/b/renamed.md"))));
    else
        QVERIFY(QFile::remove(notePath(QStringLiteral("a/b/deep.md"))));
    QCOMPARE(scan(Walk::changedFolders), QList<Walk> {Walk::changedFolders});
    QCOMPARE(indexedNames(), expected);
    // The scan before has used up the marks, so the same change is not walked twice.
    QCOMPARE(scan(Walk::changedFolders), QList<Walk> {});
}

void TestChangeScanner::walksTheWholeTreeWhenTheMarksCannotBeTrusted()
{
    write(QStringLiteral("a/b/c/first.md"));
    // Three folders below the vault folder, one watch too few.
    m_scanner->setFolderWatchLimit(3);
    m_scanner->startWatching(m_vault->path());
    scan(Walk::wholeTree);
    write(QStringLiteral("a/b/c/second.md"));
    QCOMPARE(scan(Walk::changedFolders), QList<Walk> {Walk::wholeTree});
    QCOMPARE(indexedNames(), (QStringList {QStringLiteral("a/b/c/first.md"), QStringLiteral("a/b/c/second.md")}));
    // Nothing changed since the last scan, yet it walks everything again: one complete walk does
    // not make up for the missing watch.
    QCOMPARE(scan(Walk::changedFolders), QList<Walk> {Walk::wholeTree});

    // The vault folder gone and back: whatever was marked before no longer describes it.
    m_scanner->setFolderWatchLimit(-1);
    m_scanner->startWatching(m_vault->path());
    scan(Walk::wholeTree);
    const QString moved = m_vault->path() + QStringLiteral(".away");
    QVERIFY(QDir().rename(m_vault->path(), moved));
    QVERIFY(QDir().rename(moved, m_vault->path()));
    // The same files are back at the same path, so the names alone could not show this; the kind
    // of walk does.
    QCOMPARE(scan(Walk::changedFolders), QList<Walk> {Walk::wholeTree});
    QCOMPARE(indexedNames(), (QStringList {QStringLiteral("a/b/c/first.md"), QStringLiteral("a/b/c/second.md")}));
}

void TestChangeScanner::scansAMarkedChangeByItself()
{
    write(QStringLiteral("a/b/deep.md"));
    m_scanner->setChangeDelay(std::chrono::milliseconds(100));
    m_scanner->startWatching(m_vault->path());
    scan(Walk::wholeTree);
    // Collected after the first scan, whose walk of the whole tree would fail the last check.
    QList<Walk> walks;
    const QMetaObject::Connection counting = connect(
        m_scanner.get(), &ChangeScanner::scanStarted, this, [&walks](Walk started) { walks.append(started); });

    // No request: the marks alone start the scan, of the marked folders only.
    for (int i = 0; i < 20; ++i)
        write(QStringLiteral("a/b/new %1.md").arg(i));
    // 20 new notes and deep.md make 21. How many scans it took is left open, as the writes may be
    // split over several.
    QTRY_COMPARE_WITH_TIMEOUT(indexedNames().size(), 21, 10000);
    disconnect(counting);
    QVERIFY(!walks.isEmpty());
    QVERIFY(!walks.contains(Walk::wholeTree));
}

QTEST_GUILESS_MAIN(TestChangeScanner)

#include "tst_changescanner.moc"
