// Listing a vault: which items count as notes, and which roots make the listing fail.
#include "TestSupport.h"
#include "index/IndexError.h"
#include "index/build/MarkdownFileFinder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <sys/stat.h>
#include <unistd.h>

// Builds small real folder trees, hands their root to the finder and compares the returned paths
// with a list written by hand, or expects an IndexError. Each test makes its own QTemporaryDir, so
// nothing carries over from one to the next. The order of the returned paths is no part of what is
// checked: where several notes are expected, both sides are sorted first. The searches run on the
// global thread pool.
class TestMarkdownFileFinder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void listsNotesBelowTheVault();
    void survivesSymbolicLinkLoops();
    void skipsSpecialFiles();
    void failsForARootThatCannotBeListed_data();
    void failsForARootThatCannotBeListed();
    void failsForAnUnreadableRoot();
};

void TestMarkdownFileFinder::initTestCase()
{
    TestSupport::prepareApplication();
}

void TestMarkdownFileFinder::listsNotesBelowTheVault()
{
    QTemporaryDir vault;
    const QString deep = QStringLiteral("a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/deep.md");
    for (const QString &path :
        {QStringLiteral("top.md"), QStringLiteral("Team Meeting 2024.md"), QStringLiteral("Ideas 💡/emoji 🙂.md"),
            QStringLiteral("מחשבות/שלום.md"), deep, QStringLiteral(".hidden/secret.md"), QStringLiteral(".dotfile.md"),
            QStringLiteral("NOTE.MD"), QStringLiteral("note.markdown"), QStringLiteral("old.md/inner.txt")})
        TestSupport::writeFile(vault.path(), path, "x");

    // The vault given with a trailing slash still yields clean paths.
    QStringList files = MarkdownFileFinder::findMarkdownFiles(vault.path() + u'/', *QThreadPool::globalInstance());
    files.sort();
    // Six of the ten written paths come back. The dot folder, the dot file, the upper-case NOTE.MD
    // and note.markdown are left out. The entry old.md is a folder, made as the parent of
    // inner.txt, and is listed by its name alone; inner.txt is not.
    QStringList expected;
    for (const QString &path : {QStringLiteral("Ideas 💡/emoji 🙂.md"), QStringLiteral("Team Meeting 2024.md"),
             deep, QStringLiteral("old.md"), QStringLiteral("top.md"), QStringLiteral("מחשבות/שלום.md")})
        expected.append(QDir(vault.path()).filePath(path));
    expected.sort();
    QCOMPARE(files, expected);
}

void TestMarkdownFileFinder::survivesSymbolicLinkLoops()
{
    QTemporaryDir vault;
    TestSupport::writeFile(vault.path(), QStringLiteral("inner/note.md"), "x");
    QVERIFY(QFile::link(vault.path(), vault.filePath(QStringLiteral("inner/loop"))));
    // The first link leads back to the vault and this one to the folder it lies in, so following
    // either would reach note.md again under ever longer paths. The comparison with a single path
    // fails on one such repeat.
    QVERIFY(QFile::link(vault.filePath(QStringLiteral("inner")), vault.filePath(QStringLiteral("inner/self"))));
    QCOMPARE(MarkdownFileFinder::findMarkdownFiles(vault.path(), *QThreadPool::globalInstance()),
        QStringList {vault.filePath(QStringLiteral("inner/note.md"))});
}

void TestMarkdownFileFinder::skipsSpecialFiles()
{
    QTemporaryDir vault;
    TestSupport::writeFile(vault.path(), QStringLiteral("plain.md"), "x");
    QCOMPARE(::mkfifo(QFile::encodeName(vault.filePath(QStringLiteral("pipe.md"))).constData(), 0600), 0);
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), vault.filePath(QStringLiteral("zero.md"))));
    // The link itself is neither a pipe nor a device; it is left out for what it points to, as
    // zero.md is.
    QVERIFY(QFile::link(vault.filePath(QStringLiteral("pipe.md")), vault.filePath(QStringLiteral("to pipe.md"))));
    // Links to a note, or to nothing yet, stay notes.
    QVERIFY(QFile::link(vault.filePath(QStringLiteral("plain.md")), vault.filePath(QStringLiteral("alias.md"))));
    // The target later.txt does not exist and has another suffix, so the name of the link alone
    // makes it a note.
    QVERIFY(QFile::link(vault.filePath(QStringLiteral("later.txt")), vault.filePath(QStringLiteral("dangling.md"))));

    QStringList files = MarkdownFileFinder::findMarkdownFiles(vault.path(), *QThreadPool::globalInstance());
    files.sort();
    QCOMPARE(files,
        QStringList({vault.filePath(QStringLiteral("alias.md")), vault.filePath(QStringLiteral("dangling.md")),
            vault.filePath(QStringLiteral("plain.md"))}));
}

void TestMarkdownFileFinder::failsForARootThatCannotBeListed_data()
{
    QTest::addColumn<QString>("relativeRoot");
    QTest::newRow("missing") << "missing";
    QTest::newRow("a file") << "file.md";
    QTest::newRow("empty path") << "";
}

void TestMarkdownFileFinder::failsForARootThatCannotBeListed()
{
    QFETCH(QString, relativeRoot);
    QTemporaryDir parent;
    TestSupport::writeFile(parent.path(), QStringLiteral("file.md"), "x");
    // Asking parent for an empty name would give the parent folder itself, which can be listed, so
    // the empty row passes an empty path instead.
    const QString root = relativeRoot.isEmpty() ? QString() : parent.filePath(relativeRoot);
    try {
        MarkdownFileFinder::findMarkdownFiles(root, *QThreadPool::globalInstance());
        // Reached only if the call returns; an IndexError jumps over it to the catch.
        QFAIL("listing did not fail");
    } catch (const IndexError &error) {
        QCOMPARE(error.description(), QStringLiteral("Failed to enumerate files"));
    }
}

void TestMarkdownFileFinder::failsForAnUnreadableRoot()
{
    if (::geteuid() == 0)
        QSKIP("permissions do not bind the superuser");
    QTemporaryDir parent;
    TestSupport::writeFile(parent.path(), QStringLiteral("locked/note.md"), "x");
    const QString locked = parent.filePath(QStringLiteral("locked"));
    QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    QVERIFY_THROWS_EXCEPTION(IndexError, MarkdownFileFinder::findMarkdownFiles(locked, *QThreadPool::globalInstance()));
    // QTemporaryDir removes the tree when it goes out of scope, and needs to read and enter this
    // folder to empty it.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QTEST_GUILESS_MAIN(TestMarkdownFileFinder)
#include "tst_markdownfilefinder.moc"
