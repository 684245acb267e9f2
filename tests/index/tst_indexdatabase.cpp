// The index database on real SQLite files: schema, the row of a note, deletion, full rebuilds and
// files that are damaged or cannot be made.
#include "IndexTestFolder.h"
#include "IndexTestHelpers.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "index/store/ContentRebuild.h"
#include "index/store/ContentRow.h"
#include "index/store/IndexDatabase.h"
#include "index/store/IndexSchema.h"

#include <QFile>
#include <QTest>

#include <sqlite3.h>

namespace {

using IndexTestHelpers::query;

// Builds the metadata of a note by hand, so no file has to exist at the path. The full content
// differs from the cleaned one by its leading "# ", which lets a test tell which of the two was
// stored.
FileMetadata note(const QString &path, const QString &cleaned, const QSet<QString> &tags = {})
{
    FileMetadata metadata;
    metadata.url = path;
    metadata.title = QFileInfo(path).completeBaseName();
    metadata.fullContent = QStringLiteral("# ") + cleaned;
    metadata.cleanedContent = cleaned;
    metadata.contentTags = tags;
    // The 900 milliseconds are there on purpose: storesTheRowValues expects 1700000000, so the
    // date must be cut to whole seconds, where rounding would give 1700000001.
    metadata.modificationDate = QDateTime::fromMSecsSinceEpoch(1'700'000'000'900);
    metadata.indexedDate = QDateTime::fromMSecsSinceEpoch(1'700'000'100'000);
    metadata.fileSize = 42;
    metadata.contentHash = QStringLiteral("-17");
    metadata.wordCount = int(cleaned.split(u' ', Qt::SkipEmptyParts).size());
    return metadata;
}

} // namespace

// Each test works on a database file in a folder of its own. The checks hand the file's path to
// query() instead of asking the IndexDatabase object, so they look at what the file holds.
class TestIndexDatabase : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void createsTheSchema();
    void savingTwiceLeavesOneRowAndOneEntry();
    void storesTheRowValues();
    void removingDeletesTheFullTextEntry();
    void keepsRowsAcrossStarts();
    void recordsSearchHistory();
    void rebuildReplacesEveryRow();
    void droppedRebuildLeavesTheOldRows();
    void rebuildsAFileOfAnotherForm_data();
    void rebuildsAFileOfAnotherForm();
    void replacesADamagedFile_data();
    void replacesADamagedFile();
    void worksWithoutAFileWhereNoneCanBeMade();

private:
    // Owns the temporary folder of the current test; init() replaces it, which releases the one
    // before.
    std::unique_ptr<IndexTestFolder> m_folder;
    QString m_path;
};

void TestIndexDatabase::initTestCase()
{
    TestSupport::prepareApplication();
}

// Runs before every test and again before every data row, so no row sees the file that another one
// left.
void TestIndexDatabase::init()
{
    m_folder = std::make_unique<IndexTestFolder>(QStringLiteral("support/TagIndex.db"));
    m_path = m_folder->databasePath();
}

void TestIndexDatabase::createsTheSchema()
{
    // The capture must exist before initialize() runs, or the message checked below would already
    // have gone by.
    LogCapture log;
    IndexDatabase database(m_path);
    database.initialize();
    QVERIFY(database.isOpen());
    QVERIFY(log.contains(QStringLiteral("Successfully created FTS5 content indexing tables")));

    // Leaves out SQLite's own tables and the shadow tables that FTS5 keeps. In LIKE an underscore
    // stands for any one character, so 'content_fts_%' needs at least one more after the name and
    // content_fts itself stays in the list.
    QCOMPARE(query(m_path,
                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                 "AND name NOT LIKE 'content_fts_%' ORDER BY name"),
        QStringLiteral("content_fts|content_index|file_tags|files|search_history|tags"));
    QCOMPARE(query(m_path, "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_%' ORDER BY name"),
        QStringLiteral(
            "idx_content_hash|idx_content_mod_date|idx_content_path|idx_file_mod_date|idx_file_path|idx_tag_name"));
    QCOMPARE(query(m_path, "SELECT name FROM sqlite_master WHERE type = 'trigger' ORDER BY name"),
        QStringLiteral("content_fts_delete|content_fts_insert|content_fts_update"));
    // The order of the columns matters as well as their names: snippet() addresses a column by its
    // position, and the note text is number 2 counted from 0.
    QCOMPARE(query(m_path, "SELECT name FROM pragma_table_info('content_fts') ORDER BY cid"),
        QStringLiteral("path|title|content|tags"));
    QCOMPARE(query(m_path, "SELECT name FROM pragma_table_info('content_index') ORDER BY cid"),
        QStringLiteral("id|path|title|tags_json|modification_date|file_size|content_hash|word_count|indexed_date|"
                       "modification_ns|change_ns|inode|device|content_cleaned"));
    // WAL mode is stored in the file itself, so it shows on any connection that opens the file
    // later.
    QCOMPARE(query(m_path, "PRAGMA journal_mode"), QStringLiteral("wal"));
    QVERIFY(query(m_path, "SELECT sql FROM sqlite_master WHERE name = 'content_fts'").contains(u"porter cjk_bigram"));
    QCOMPARE(query(m_path, "PRAGMA user_version"), QStringLiteral(MIRVALE_SCHEMA_VERSION));
}

// Saving a path again must replace its row and its full-text entry together. After the second save
// of a.md the word "alpha" finds nothing, "beta" finds the note, and the table holds two entries
// for two notes, not three.
void TestIndexDatabase::savingTwiceLeavesOneRowAndOneEntry()
{
    IndexDatabase database(m_path);
    database.initialize();
    database.saveContent(note(QStringLiteral("/vault/a.md"), QStringLiteral("alpha words")));
    database.saveContent(note(QStringLiteral("/vault/b.md"), QStringLiteral("other words")));
    database.saveContent(note(QStringLiteral("/vault/a.md"), QStringLiteral("beta words")));

    QCOMPARE(query(m_path, "SELECT content_cleaned FROM content_index WHERE path = ?", QStringLiteral("/vault/a.md")),
        QStringLiteral("beta words"));
    QCOMPARE(query(m_path, "SELECT count(*) FROM content_fts WHERE path = ?", QStringLiteral("/vault/a.md")),
        QStringLiteral("1"));
    QCOMPARE(
        query(m_path, "SELECT path FROM content_fts WHERE content_fts MATCH ?", QStringLiteral("alpha")), QString());
    QCOMPARE(query(m_path, "SELECT path FROM content_fts WHERE content_fts MATCH ?", QStringLiteral("beta")),
        QStringLiteral("/vault/a.md"));
    QCOMPARE(query(m_path, "SELECT count(*) FROM content_fts"), QStringLiteral("2"));
}

void TestIndexDatabase::storesTheRowValues()
{
    IndexDatabase database(m_path);
    database.initialize();
    database.saveContent(note(QStringLiteral("/vault/plain.md"), QStringLiteral("no tags")));
    database.saveContent(note(QStringLiteral("/vault/tagged.md"), QStringLiteral("x"), {"b", "a \"q\""}));

    QCOMPARE(query(m_path, "SELECT tags_json FROM content_index WHERE path = ?", QStringLiteral("/vault/plain.md")),
        QStringLiteral("[]"));
    // The tags come from a set without an order, so the stored JSON is sorted, and the quotes
    // inside a tag are escaped.
    QCOMPARE(query(m_path, "SELECT tags_json FROM content_index WHERE path = ?", QStringLiteral("/vault/tagged.md")),
        QStringLiteral("[\"a \\\"q\\\"\",\"b\"]"));
    // Joining the columns with bars checks seven of them in one comparison. Both dates are stored
    // in seconds, and the word count 2 comes from "no tags".
    QCOMPARE(query(m_path,
                 "SELECT title || '|' || content_cleaned || '|' || modification_date || '|' || file_size || '|' || "
                 "content_hash || '|' || word_count || '|' || indexed_date FROM content_index WHERE path = ?",
                 QStringLiteral("/vault/plain.md")),
        QStringLiteral("plain|no tags|1700000000|42|-17|2|1700000100"));
    // The filter limits the match to the tags column, which shows that the tags of the saved row
    // reach the full-text table.
    QCOMPARE(query(m_path, "SELECT path FROM content_fts WHERE content_fts MATCH ?", QStringLiteral("tags : b")),
        QStringLiteral("/vault/tagged.md"));
}

void TestIndexDatabase::removingDeletesTheFullTextEntry()
{
    IndexDatabase database(m_path);
    database.initialize();
    database.saveContent(note(QStringLiteral("/vault/gone.md"), QStringLiteral("unique zebra")));
    database.saveContent(note(QStringLiteral("/vault/kept.md"), QStringLiteral("ordinary")));
    database.removeFile(QStringLiteral("/vault/gone.md"));
    // Removing a path that has no row must do nothing and leave the other notes alone.
    database.removeFile(QStringLiteral("/vault/never-indexed.md"));

    QCOMPARE(
        query(m_path, "SELECT path FROM content_fts WHERE content_fts MATCH ?", QStringLiteral("zebra")), QString());
    QCOMPARE(query(m_path, "SELECT path FROM content_index"), QStringLiteral("/vault/kept.md"));
}

// The inner scope closes the first database before the second opens the same file. A start on a
// file of the current form must keep its rows rather than create the tables anew.
void TestIndexDatabase::keepsRowsAcrossStarts()
{
    {
        IndexDatabase first(m_path);
        first.initialize();
        first.saveContent(note(QStringLiteral("/vault/a.md"), QStringLiteral("kept")));
    }
    IndexDatabase second(m_path);
    second.initialize();
    QCOMPARE(query(m_path, "SELECT path FROM content_fts WHERE content_fts MATCH ?", QStringLiteral("kept")),
        QStringLiteral("/vault/a.md"));
}

void TestIndexDatabase::recordsSearchHistory()
{
    IndexDatabase database(m_path);
    database.initialize();
    database.logSearchHistory(QStringLiteral("project plan"), 3, 0.0125);
    // The duration is passed in seconds and stored in milliseconds, so 0.0125 becomes 12.5.
    QCOMPARE(query(m_path, "SELECT query || '|' || result_count || '|' || execution_time_ms FROM search_history"),
        QStringLiteral("project plan|3|12.5"));
}

// A rebuild holds the complete new content: a row that is not written again is gone after the
// commit. Here /old/vault/a.md disappears, b.md gets its new text and c.md is added.
void TestIndexDatabase::rebuildReplacesEveryRow()
{
    IndexDatabase database(m_path);
    database.initialize();
    database.saveContent(note(QStringLiteral("/old/vault/a.md"), QStringLiteral("stale apple")));
    database.saveContent(note(QStringLiteral("/vault/b.md"), QStringLiteral("first banana")));

    auto rebuild = database.beginRebuild();
    QVERIFY(rebuild);
    // A rebuild takes encoded rows, not metadata, so each note passes through ContentRow::encode
    // first.
    rebuild->write(ContentRow::encode(note(QStringLiteral("/vault/b.md"), QStringLiteral("second banana"))));
    rebuild->write(ContentRow::encode(note(QStringLiteral("/vault/c.md"), QStringLiteral("cherry"))));
    QVERIFY(rebuild->commit());

    QCOMPARE(query(m_path, "SELECT path FROM content_index ORDER BY path"), QStringLiteral("/vault/b.md|/vault/c.md"));
    QCOMPARE(
        query(m_path, "SELECT path FROM content_fts WHERE content_fts MATCH ?", QStringLiteral("apple")), QString());
    QCOMPARE(query(m_path, "SELECT content FROM content_fts WHERE content_fts MATCH ?", QStringLiteral("banana")),
        QStringLiteral("second banana"));
    // What the build re-created and the full-text settings it used leave the file as a new one is.
    const QString freshPath = m_folder->filePath(QStringLiteral("fresh/TagIndex.db"));
    IndexDatabase fresh(freshPath);
    fresh.initialize();
    // The first statement compares the text of every table, index and trigger with that of a new
    // file, the second the settings FTS5 stores in its config table. A setting changed for the
    // build and not put back would show here.
    for (const char *sql : {"SELECT type || ' ' || name || ' ' || sql FROM sqlite_master ORDER BY name",
             "SELECT k || '=' || v FROM content_fts_config ORDER BY k"})
        QCOMPARE(query(m_path, sql), query(freshPath, sql));
    // The triggers are back: a later save and delete reach the full-text table again.
    database.saveContent(note(QStringLiteral("/vault/d.md"), QStringLiteral("date")));
    database.removeFile(QStringLiteral("/vault/c.md"));
    QCOMPARE(query(m_path, "SELECT path FROM content_fts ORDER BY path"), QStringLiteral("/vault/b.md|/vault/d.md"));
}

// A rebuild that goes out of scope without commit() must leave no trace: the old row is there, its
// word is still found, and the three triggers exist, without which later saves would miss the
// full-text table.
void TestIndexDatabase::droppedRebuildLeavesTheOldRows()
{
    IndexDatabase database(m_path);
    database.initialize();
    database.saveContent(note(QStringLiteral("/vault/a.md"), QStringLiteral("apple")));
    {
        auto rebuild = database.beginRebuild();
        rebuild->write(ContentRow::encode(note(QStringLiteral("/other/x.md"), QStringLiteral("xylophone"))));
    }
    QCOMPARE(query(m_path, "SELECT path FROM content_index"), QStringLiteral("/vault/a.md"));
    QCOMPARE(query(m_path, "SELECT path FROM content_fts WHERE content_fts MATCH ?", QStringLiteral("apple")),
        QStringLiteral("/vault/a.md"));
    QCOMPARE(query(m_path, "SELECT count(*) FROM sqlite_master WHERE type = 'trigger'"), QStringLiteral("3"));
}

// Each row is SQL that turns a current file into one of another form. The first replaces the
// tokenizer and sets the version to 0; the other two change nothing but the version number, one
// below and one above the current one.
void TestIndexDatabase::rebuildsAFileOfAnotherForm_data()
{
    QTest::addColumn<QByteArray>("change");
    QTest::newRow("words split at spaces only")
        << QByteArray("DROP TABLE content_fts;\n"
                      "CREATE VIRTUAL TABLE content_fts USING fts5(path UNINDEXED, title, content, tags,\n"
                      "    tokenize = 'porter unicode61');\n"
                      "INSERT INTO content_fts(rowid, path, title, content, tags)\n"
                      "    SELECT id, path, title, content_cleaned, tags_json FROM content_index;\n"
                      "PRAGMA user_version = 0;");
    const int version = QByteArray(MIRVALE_SCHEMA_VERSION).toInt();
    QTest::newRow("an earlier version") << "PRAGMA user_version = " + QByteArray::number(version - 1) + ';';
    QTest::newRow("a later version") << "PRAGMA user_version = " + QByteArray::number(version + 1) + ';';
}

void TestIndexDatabase::rebuildsAFileOfAnotherForm()
{
    QFETCH(QByteArray, change);
    {
        IndexDatabase earlier(m_path);
        earlier.initialize();
        // The plain unicode61 tokenizer takes this unspaced sentence as one word, so the later
        // search for 笔记 succeeds only if the table was made anew with the current tokenizer.
        earlier.saveContent(note(QStringLiteral("/vault/old.md"), QStringLiteral("我们的笔记软件")));
        SqliteConnection connection;
        QVERIFY(connection.open(m_path));
        QCOMPARE(connection.execute(change.constData()), SQLITE_OK);
    }
    LogCapture log;
    IndexDatabase database(m_path);
    database.initialize();
    // The same message is expected for all three rows, a later version included, and such a file
    // must not be taken for a damaged one.
    QCOMPARE(log.count(QStringLiteral("Index database has an older form")), 1);
    QVERIFY(!log.contains(QStringLiteral("damaged")));
    // The old rows are dropped, not converted; the notes have to be indexed again.
    QCOMPARE(query(m_path, "SELECT count(*) FROM content_index"), QStringLiteral("0"));
    QCOMPARE(query(m_path, "PRAGMA user_version"), QStringLiteral(MIRVALE_SCHEMA_VERSION));
    database.saveContent(note(QStringLiteral("/vault/new.md"), QStringLiteral("我们的笔记软件")));
    QCOMPARE(query(m_path, "SELECT path FROM content_fts WHERE content_fts MATCH ?", QStringLiteral("笔记")),
        QStringLiteral("/vault/new.md"));

    log.clear();
    // A second start finds the current version number, so it must neither report an older form nor
    // drop the row just saved. Without the number written, every start would empty the index.
    IndexDatabase next(m_path);
    next.initialize();
    QVERIFY(!log.contains(QStringLiteral("older form")));
    QCOMPARE(query(m_path, "SELECT path FROM content_index"), QStringLiteral("/vault/new.md"));
}

void TestIndexDatabase::replacesADamagedFile_data()
{
    QTest::addColumn<bool>("startFromADatabase");
    QTest::newRow("not a database") << false;
    QTest::newRow("damaged pages") << true;
}

void TestIndexDatabase::replacesADamagedFile()
{
    QFETCH(bool, startFromADatabase);
    // For the first row these bytes are the whole file: 64 KiB of one value, which has no SQLite
    // header at all.
    QByteArray bytes(64 * 1024, '\x5a');
    if (startFromADatabase) {
        {
            IndexDatabase earlier(m_path);
            earlier.initialize();
            for (int i = 0; i < 200; ++i)
                earlier.saveContent(
                    note(QStringLiteral("/vault/%1.md").arg(i), QStringLiteral("filler text %1").arg(i)));
        }
        bytes = TestSupport::readFile(m_path);
        // Makes sure that the notes have reached the main file, which happens when the last
        // connection closes and SQLite moves the WAL into it. A file of a few pages would leave
        // little to damage.
        QVERIFY(bytes.size() > 16 * 4096);
        // Overwrites every third byte from offset 4096 on and leaves the start of the file as it
        // is. The header still looks valid, so the damage has to be found in the pages behind it.
        for (qsizetype i = 4096; i < bytes.size(); i += 3)
            bytes[i] = char(i * 7);
        // A WAL file left beside the database could be replayed over the damaged pages and mend
        // them. Where there is none, remove() merely returns false.
        QFile::remove(m_path + QStringLiteral("-wal"));
    }
    TestSupport::writeFile(QFileInfo(m_path).absolutePath(), QStringLiteral("TagIndex.db"), bytes);

    LogCapture log;
    IndexDatabase database(m_path);
    database.initialize();
    QVERIFY2(log.contains(QStringLiteral("Index database is damaged")), qPrintable(log.lines().join(u'\n')));
    QVERIFY(log.contains(QStringLiteral("Successfully created FTS5 content indexing tables")));
    database.saveContent(note(QStringLiteral("/vault/new.md"), QStringLiteral("fresh")));
    QCOMPARE(query(m_path, "SELECT path FROM content_fts WHERE content_fts MATCH ?", QStringLiteral("fresh")),
        QStringLiteral("/vault/new.md"));
}

// The parent of the database path is a plain file, so neither the folder nor the database can be
// made. The index must then accept each call and do nothing, and beginRebuild() returns null.
void TestIndexDatabase::worksWithoutAFileWhereNoneCanBeMade()
{
    TestSupport::writeFile(m_folder->path(), QStringLiteral("blocker"), "a file where the folder should be");
    const QString path = m_folder->filePath(QStringLiteral("blocker/TagIndex.db"));
    LogCapture log;
    IndexDatabase database(path);
    database.initialize();
    QVERIFY(!database.isOpen());
    QCOMPARE(log.count(QStringLiteral("Failed to open database")), 1);
    database.saveContent(note(QStringLiteral("/vault/a.md"), QStringLiteral("x")));
    database.removeFile(QStringLiteral("/vault/a.md"));
    database.logSearchHistory(QStringLiteral("x"), 1, 0.1);
    QVERIFY(!database.beginRebuild());
    // One line in all: the failed open is reported once, and the calls after it add no messages of
    // their own.
    QCOMPARE(log.lines().size(), 1);
}

// Needs no GUI, only a QCoreApplication. The generated moc source is included below because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestIndexDatabase)
#include "tst_indexdatabase.moc"
