// Recent notes and vault folders on real temporary vaults: counts, order, what is skipped,
// the folder parameter and its fallbacks.
#include "ObsidianServiceFixture.h"

#include <QDirIterator>
#include <QFile>
#include <QtTest>

using Fixture = ObsidianServiceFixture;

namespace {

// Writes a note and dates it minutesAgo minutes before a moment long past, so that folders
// changed by the test itself are always newer.
void writeNote(const QString &vault, const QString &relativePath, int minutesAgo)
{
    // The file is written before it is dated, since writing would set the modification time to now
    // again.
    TestSupport::writeFile(vault, relativePath, "note");
    QFile file(vault + '/' + relativePath);
    // ReadWrite keeps the text, where WriteOnly alone would truncate it; setFileTime needs an open
    // file. A failing QVERIFY returns from this helper only, so the calling test runs on although
    // it is already marked as failed.
    QVERIFY(file.open(QIODevice::ReadWrite));
    // A larger minutesAgo means an older note: 0 gives 12:00 and 5 gives 11:55 on 1 January 2001.
    QVERIFY(file.setFileTime(
        QDateTime(QDate(2001, 1, 1), QTime(12, 0)).addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime));
}

// Keeps the order of the list, so comparing names also checks the sorting.
QStringList namesOf(const QList<NoteSearchResult> &notes)
{
    QStringList names;
    for (const NoteSearchResult &note : notes)
        names.append(note.fileName);
    return names;
}

// Asks for an error first and calls result() only when there is none. A failed request thus shows
// up as an empty list, which differs from the names a test expects.
QList<NoteSearchResult> resultOf(QFuture<QList<NoteSearchResult>> future)
{
    if (finishedWithError(future))
        return {};
    return future.result();
}

} // namespace

// Exercises getRecentNotes and listVaultFolders against real files. Each test first fills the
// temporary vault and the settings, then calls start() on the fixture, and last compares names,
// order and the toast. The notes carry fixed dates, so the expected order doesn't depend on how
// fast they were written.
class TestObsidianServiceRecent : public QObject {
    Q_OBJECT

private:
    Fixture m_fixture;

private Q_SLOTS:
    void initTestCase() { TestSupport::prepareApplication(); }
    // Only resets the fixture; the tests call start() themselves once their files and settings are
    // in place.
    void init() { m_fixture.reset(); }

    void countFromSettings_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("listed");
        // Unset, zero and negative counts all fall back to 10, so the two oldest of the twelve
        // notes drop out. A count of 50 is no error and lists all twelve.
        QTest::newRow("not stored") << QVariant() << 10;
        QTest::newRow("zero") << QVariant(0) << 10;
        QTest::newRow("negative") << QVariant(-3) << 10;
        QTest::newRow("three") << QVariant(3) << 3;
        QTest::newRow("more than the vault holds") << QVariant(50) << 12;
    }

    void countFromSettings()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, listed);
        // The "not stored" row leaves the setting untouched, which is a different case from
        // storing 0.
        if (stored.isValid())
            m_fixture.settings.setRecentFilesCount(stored.toInt());
        // Written in an order unrelated to their dates.
        const QList<int> ages {7, 2, 11, 0, 5, 9, 1, 10, 3, 6, 8, 4};
        // Age 7 becomes "sub1/n07.md", as 7 % 3 is 1. The notes are spread over three folders, so
        // the right order only comes from sorting across folders and not within each one.
        for (int age : ages)
            writeNote(m_fixture.vaultPath(),
                QStringLiteral("sub%1/n%2.md").arg(age % 3).arg(age, 2, 10, QLatin1Char('0')), age);
        m_fixture.start();

        // Newest first means ascending age: with listed at 3 this is n00, n01, n02.
        QStringList expected;
        for (int age = 0; age < listed; ++age)
            expected.append(QStringLiteral("n%1").arg(age, 2, 10, QLatin1Char('0')));
        QCOMPARE(namesOf(resultOf(m_fixture.service->getRecentNotes())), expected);
        // Falling back to the default count must happen without telling the user.
        QVERIFY(!m_fixture.toasts.currentToast());
    }

    void onlyVisibleMarkdownNotes()
    {
        const QString vault = m_fixture.vaultPath();
        writeNote(vault, QStringLiteral("plain.md"), 1);
        writeNote(vault, QStringLiteral("Projects/deep/a.b.md"), 2);
        writeNote(vault, QStringLiteral("folder.md/inside.md"), 3);
        // From here on the notes that must be skipped get age 0, newer than the expected notes.
        // One that slipped through would stand ahead of "plain", and the limit of 10 could not
        // hide it.
        writeNote(vault, QStringLiteral("capitals.MD"), 0);
        writeNote(vault, QStringLiteral("longer.mdx"), 0);
        writeNote(vault, QStringLiteral("text.md.txt"), 0);
        writeNote(vault, QStringLiteral(".hidden.md"), 0);
        writeNote(vault, QStringLiteral(".obsidian/workspace.md"), 0);
        writeNote(vault, QStringLiteral("Projects/.trash/old.md"), 0);
        // The link has a fitting name but no target, so there is no note behind it.
        QVERIFY(QFile::link(vault + "/missing.md", vault + "/dangling.md"));
        m_fixture.start();

        const QList<NoteSearchResult> notes = resultOf(m_fixture.service->getRecentNotes(std::nullopt));
        // A folder whose name ends in ".md" passes the name test too; writing into it made it the newest.
        QCOMPARE(namesOf(notes), QStringList({"folder", "plain", "a.b", "inside"}));
        // Index 2 is "a.b", the note two folders deep; its name also shows that only the last
        // extension is removed.
        const NoteSearchResult &nested = notes.at(2);
        QCOMPARE(nested.filePath, vault + "/Projects/deep/a.b.md");
        QCOMPARE(nested.fileURL, QUrl::fromLocalFile(vault + "/Projects/deep/a.b.md"));
        // The optional search fields stay unset, since a recent note has no matching text or rank.
        QVERIFY(!nested.snippet && !nested.relevanceScore && !nested.isFullTextResult);

        // Identifiers belong to a result and not to a note: the same entry gets a new one on the
        // next call, and entries within one list differ too.
        const QList<NoteSearchResult> again = resultOf(m_fixture.service->getRecentNotes());
        QVERIFY(again.at(0).id != notes.at(0).id);
        QVERIFY(notes.at(0).id != notes.at(1).id);
    }

    void equalDatesKeepTheWalkOrder()
    {
        const QString vault = m_fixture.vaultPath();
        // Four notes share one date. With a limit of 3, "newest" takes the first place and the tie
        // decides which two of the four fill the rest.
        for (const char *name : {"one.md", "two.md", "three.md", "four.md"})
            writeNote(vault, QString::fromLatin1(name), 5);
        writeNote(vault, QStringLiteral("newest.md"), 0);
        m_fixture.settings.setRecentFilesCount(3);
        m_fixture.start();

        QStringList walkOrder;
        // The order of a directory walk depends on the file system, so the test takes it from a
        // walk of its own instead of naming it. The walk isn't recursive, which is enough because
        // all five notes lie at the top of the vault.
        QDirIterator walk(vault, {QStringLiteral("*.md")}, QDir::Files);
        while (walk.hasNext()) {
            const QString name = QFileInfo(walk.next()).completeBaseName();
            if (name != QLatin1String("newest"))
                walkOrder.append(name);
        }
        QCOMPARE(namesOf(resultOf(m_fixture.service->getRecentNotes())),
            QStringList({"newest", walkOrder.at(0), walkOrder.at(1)}));
    }

    void topFolder_data()
    {
        QTest::addColumn<std::optional<QString>>("folder");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("warning");

        // "project" appears once, although the folder can also be reached through the link
        // "Linked": a walk of the whole vault must not follow links to folders.
        const QStringList wholeVault {"root", "project", "all", "file"};
        QTest::newRow("none") << std::optional<QString>() << wholeVault << QString();
        // The vault holds a real folder of this name with "all.md" in it, yet the name selects the
        // whole vault. The next but one row shows that the match is case-sensitive.
        QTest::newRow("All Folders") << std::optional<QString>("All Folders") << wholeVault << QString();
        QTest::newRow("real folder") << std::optional<QString>("Projects") << QStringList {"project"} << QString();
        QTest::newRow("other case is a folder name")
            << std::optional<QString>("all folders") << wholeVault << "Folder not found: all folders";
        QTest::newRow("missing") << std::optional<QString>("Archive") << wholeVault << "Folder not found: Archive";
        QTest::newRow("a file") << std::optional<QString>("notes.txt") << wholeVault << "Folder not found: notes.txt";
        QTest::newRow("symlink to a folder")
            << std::optional<QString>("Linked") << QStringList {"project"} << QString();
    }

    void topFolder()
    {
        QFETCH(std::optional<QString>, folder);
        QFETCH(QStringList, listed);
        QFETCH(QString, warning);

        const QString vault = m_fixture.vaultPath();
        writeNote(vault, QStringLiteral("root.md"), 0);
        writeNote(vault, QStringLiteral("Projects/project.md"), 1);
        writeNote(vault, QStringLiteral("All Folders/all.md"), 2);
        writeNote(vault, QStringLiteral("file.md"), 3);
        TestSupport::writeFile(vault, QStringLiteral("notes.txt"), "a file");
        QVERIFY(QFile::link(vault + "/Projects", vault + "/Linked"));
        m_fixture.start();

        QCOMPARE(namesOf(resultOf(m_fixture.service->getRecentNotes(folder))), listed);
        // The rows without a warning expect an empty message, so this line also checks that no
        // message is shown for a valid choice.
        QCOMPARE(m_fixture.toastMessage(), warning);
        if (!warning.isEmpty())
            QCOMPARE(m_fixture.toastType(), std::optional(ToastType::warning));
    }

    // "%1" stands for a folder beside the vault that holds a note of its own.
    void folderOutsideTheTopLevel_data()
    {
        // Each row must be refused as a folder name and answered with the whole vault plus a
        // warning.
        QTest::addColumn<QString>("folder");
        QTest::newRow("beside the vault") << QStringLiteral("../%1");
        QTest::newRow("the vault's parent") << QStringLiteral("..");
        QTest::newRow("the vault itself") << QStringLiteral(".");
        QTest::newRow("below a top-level folder") << QStringLiteral("Projects/Sub");
    }

    void folderOutsideTheTopLevel()
    {
        QFETCH(QString, folder);
        const QString vault = m_fixture.vaultPath();
        writeNote(vault, QStringLiteral("root.md"), 0);
        writeNote(vault, QStringLiteral("Projects/Sub/sub.md"), 1);
        const QTemporaryDir outside;
        // Dated as new as "root", so it would show in the list if the path beside the vault were
        // followed.
        writeNote(outside.path(), QStringLiteral("outside.md"), 0);
        // Only the first row has a place for the name; calling arg() on a string without a marker
        // would print a Qt warning.
        const QString name
            = folder.contains(QLatin1String("%1")) ? folder.arg(QFileInfo(outside.path()).fileName()) : folder;
        m_fixture.start();

        // Searching "Projects/Sub" itself would give "sub" alone. For "." the list is the same
        // either way, so only the toast below tells a refusal from an accepted folder.
        QCOMPARE(namesOf(resultOf(m_fixture.service->getRecentNotes(name))), QStringList({"root", "sub"}));
        QCOMPARE(m_fixture.toastMessage(), "Folder not found: " + name);
    }

    void vaultFolders()
    {
        const QString vault = m_fixture.vaultPath();
        // "alpha" and "Alpha" side by side need a case-sensitive file system; elsewhere the second
        // mkdir fails.
        for (const char *name : {"beta", "Zeta", "alpha", "Alpha", ".obsidian", "Caf\xc3\xa9"})
            QVERIFY(QDir(vault).mkdir(QString::fromUtf8(name)));
        TestSupport::writeFile(vault, QStringLiteral("note.md"), "a file");
        QVERIFY(QFile::link(vault + "/beta", vault + "/link"));
        QVERIFY(QFile::link(vault + "/gone", vault + "/dangling"));
        m_fixture.start();

        // Sorted by character code, so capitals come before small letters. The link to a folder
        // counts as a folder, while the hidden folder, the file and the dangling link are left
        // out.
        QCOMPARE(m_fixture.service->listVaultFolders(),
            QStringList({"Alpha", QString::fromUtf8("Caf\xc3\xa9"), "Zeta", "alpha", "beta", "link"}));
    }

    void vaultFoldersWithoutAVault_data()
    {
        QTest::addColumn<std::optional<QString>>("vaultPath");
        QTest::newRow("unset") << std::optional<QString>();
        QTest::newRow("empty") << std::optional<QString>("");
        QTest::newRow("missing") << std::optional<QString>("/nonexistent/vault");
        QTest::newRow("a file") << std::optional<QString>("/etc/hostname");
    }

    void vaultFoldersWithoutAVault()
    {
        QFETCH(std::optional<QString>, vaultPath);
        m_fixture.settings.setObsidianFolderPath(vaultPath);
        m_fixture.start();
        QCOMPARE(m_fixture.service->listVaultFolders(), QStringList());
        // Lets queued events run first, so that a toast posted late would be seen by the check
        // below.
        QCoreApplication::processEvents();
        QVERIFY(!m_fixture.toasts.currentToast());
    }
};

QTEST_GUILESS_MAIN(TestObsidianServiceRecent)
#include "tst_obsidianservice_recent.moc"
