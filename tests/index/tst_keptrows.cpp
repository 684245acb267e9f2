// A build started on a vault indexed before keeps the stored rows of the notes whose files are unchanged
// since (by size, modification and change times and inode) and reads the others; Rebuild Index rewrites
// every row. Real files, real database, the service started again as at a login.
#include "IndexTestFolder.h"
#include "IndexTestHelpers.h"
#include "TestSupport.h"
#include "index/TagIndexService.h"
#include "index/scan/StatSignature.h"

#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using IndexTestHelpers::buildAndWait;
using IndexTestHelpers::query;
using IndexTestHelpers::waitFor;

struct stat statOf(const QString &path)
{
    struct stat status { };
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

void setModificationTime(const QString &path, const struct timespec &time)
{
    const struct timespec times[2] = {time, time};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// A signature taken right after a write is not trusted, so a row is kept only for a file left alone a
// moment: waits until every file's is.
void waitUntilTrusted(const QStringList &paths)
{
    for (const QString &path : paths)
        QTRY_VERIFY_WITH_TIMEOUT(StatSignature::ofPath(path)->trusted, 20000);
}

QString rowIdOf(const QString &database, const QString &path)
{
    return query(database, "SELECT id FROM content_index WHERE path = ?", path);
}

QString matching(const QString &database, const QString &word)
{
    return query(database, "SELECT path FROM content_fts WHERE content_fts MATCH ? ORDER BY path", word);
}

// What the maps hold of each note, in path order.
QString describedNotes(const TagIndexService &index)
{
    QStringList lines;
    for (const IndexedNote &note : index.maps().fileMetadata()) {
        lines.append(QStringList {note.url, note.title, note.modificationDate.toString(Qt::ISODateWithMs),
            QString::number(note.fileSize), note.contentHash, note.tags.join(u',')}
                         .join(u' '));
    }
    lines.sort();
    return lines.join(u'\n');
}

} // namespace

class TestKeptRows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void keepsTheRowsOfUnchangedNotesOnly();
    void rebuildRewritesEveryRow();
};

void TestKeptRows::initTestCase()
{
    TestSupport::prepareApplication();
}

void TestKeptRows::keepsTheRowsOfUnchangedNotesOnly()
{
    IndexTestFolder folder;
    const QString kept = folder.writeNote(QStringLiteral("kept.md"), "alpha apple #fruit\n");
    const QString rewritten = folder.writeNote(QStringLiteral("sub/rewritten.md"), "bravo banana\n");
    const QString replaced = folder.writeNote(QStringLiteral("replaced.md"), "charlie cherry\n");
    const QString gone = folder.writeNote(QStringLiteral("gone.md"), "delta durian\n");
    waitUntilTrusted({kept, rewritten, replaced, gone});
    {
        TagIndexService first(folder.databasePath());
        buildAndWait(first, folder.vault());
    }
    const QString keptId = rowIdOf(folder.databasePath(), kept);
    const QString rewrittenId = rowIdOf(folder.databasePath(), rewritten);
    const QString replacedId = rowIdOf(folder.databasePath(), replaced);

    // The same size and, to the nanosecond, the same modification time: only the change time tells.
    const struct stat before = statOf(rewritten);
    TestSupport::writeFile(folder.vault(), QStringLiteral("sub/rewritten.md"), "bravo bonono\n");
    setModificationTime(rewritten, before.st_mtim);
    // Replaced by another file of the same size and times, as an editor's atomic save does.
    const struct stat replacedBefore = statOf(replaced);
    const QString replacement = folder.writeNote(QStringLiteral("replacement.tmp"), "charlie chorry\n");
    setModificationTime(replacement, replacedBefore.st_mtim);
    QVERIFY(QFile::remove(replaced));
    QVERIFY(QFile::rename(replacement, replaced));
    QVERIFY(QFile::remove(gone));
    const QString added = folder.writeNote(QStringLiteral("added.md"), "echo elderberry #fruit\n");
    waitUntilTrusted({rewritten, replaced, added});

    TagIndexService second(folder.databasePath());
    buildAndWait(second, folder.vault());
    QCOMPARE(second.totalFileCount(), 4);
    QCOMPARE(second.indexedFileCount(), 4);
    QCOMPARE(second.indexingProgress(), 1.0);

    QCOMPARE(rowIdOf(folder.databasePath(), kept), keptId);
    QVERIFY(rowIdOf(folder.databasePath(), rewritten) != rewrittenId);
    QVERIFY(rowIdOf(folder.databasePath(), replaced) != replacedId);
    QCOMPARE(query(folder.databasePath(), "SELECT path FROM content_index ORDER BY path"),
        QStringList({added, kept, replaced, rewritten}).join(u'|'));
    QCOMPARE(matching(folder.databasePath(), QStringLiteral("apple")), kept);
    QCOMPARE(matching(folder.databasePath(), QStringLiteral("bonono")), rewritten);
    QCOMPARE(matching(folder.databasePath(), QStringLiteral("banana")), QString());
    QCOMPARE(matching(folder.databasePath(), QStringLiteral("chorry")), replaced);
    QCOMPARE(matching(folder.databasePath(), QStringLiteral("cherry")), QString());
    QCOMPARE(matching(folder.databasePath(), QStringLiteral("durian")), QString());
    QCOMPARE(matching(folder.databasePath(), QStringLiteral("elderberry")), added);
    QCOMPARE(query(folder.databasePath(), "SELECT count(*) FROM content_fts"), QStringLiteral("4"));
    QCOMPARE(second.maps().tagToFiles().value(QStringLiteral("fruit")), QSet<QString>({kept, added}));

    // The kept note is described as a build that reads it would describe it.
    const QString described = describedNotes(second);
    TagIndexService third(folder.databasePath() + QStringLiteral(".fresh"));
    buildAndWait(third, folder.vault());
    QCOMPARE(described, describedNotes(third));
}

void TestKeptRows::rebuildRewritesEveryRow()
{
    IndexTestFolder folder;
    const QString note = folder.writeNote(QStringLiteral("note.md"), "alpha apple\n");
    waitUntilTrusted({note});
    TagIndexService index(folder.databasePath());
    buildAndWait(index, folder.vault());
    const QString firstId = rowIdOf(folder.databasePath(), note);
    buildAndWait(index, folder.vault());
    QCOMPARE(rowIdOf(folder.databasePath(), note), firstId);

    waitFor(index.buildIndex(folder.vault(), IndexBuildJob::Rows::rewriteAll));
    QCOMPARE(index.indexStatus(), IndexStatus::ready());
    QVERIFY(rowIdOf(folder.databasePath(), note) != firstId);
    QCOMPARE(matching(folder.databasePath(), QStringLiteral("apple")), note);
}

QTEST_GUILESS_MAIN(TestKeptRows)
#include "tst_keptrows.moc"
