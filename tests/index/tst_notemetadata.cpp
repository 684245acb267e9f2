// Reading one note into its metadata: front-matter and inline tag rules, strict UTF-8, titles, hashes.
#include "LogCapture.h"
#include "TestSupport.h"
#include "index/text/NoteMetadataExtractor.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include <sys/stat.h>

namespace {
// A QSet has no fixed order, so the tags are sorted and joined into one string that can be
// compared. The sort goes by UTF-16 code unit, not by language: "été" comes after "straße" because
// é is U+00E9 and s is U+0073. Expected values in the tables below have to be written in that
// order.
QString sortedJoined(const QSet<QString> &set)
{
    QStringList list(set.cbegin(), set.cend());
    std::sort(list.begin(), list.end());
    return list.join(u'|');
}
} // namespace

// Checks the extractor at two levels: the tag functions on plain strings, by tables of text and
// expected tags, and extractMetadata on real files. The files of all tests lie in one folder that
// lasts for the whole run, so a new test needs file names of its own: mkfifo fails on a name
// already taken, and missing.md must not be written by anyone.
class TestNoteMetadata : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readsFrontmatterTags_data();
    void readsFrontmatterTags();
    void readsInlineTags_data();
    void readsInlineTags();
    void extractsANote();
    void mergesPipelineHashtagsWithoutInventingTags();
    void namesTheNoteAfterItsFile_data();
    void namesTheNoteAfterItsFile();
    void readsEmptyAndFrontmatterOnlyNotes();
    void dropsAByteOrderMark();
    void skipsUnreadableFiles_data();
    void skipsUnreadableFiles();
    void refusesSpecialFiles();
    void readsALargeNote();
    void readsOnlyTheStartOfAHugeNote();
    void hashesEqualTextsEqually();

private:
    QTemporaryDir m_vault;
};

void TestNoteMetadata::initTestCase()
{
    TestSupport::prepareApplication();
    // When initTestCase fails, Qt Test runs none of the test functions, so they can rely on the
    // folder.
    QVERIFY(m_vault.isValid());
}

void TestNoteMetadata::readsFrontmatterTags_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("tags");

    // Pieces are trimmed and put in lower case: "Work" and "Ideas " become work and ideas, and
    // sorting puts ideas first.
    QTest::newRow("bracket list") << "---\ntags: [Work, Ideas ]\n---\nbody"
                                  << "ideas|work";
    QTest::newRow("empty piece is never a tag") << "---\ntags: [a, , b]\n---"
                                                << "a|b";
    QTest::newRow("empty brackets") << "---\ntags: []\n---"
                                    << "";
    // Only brackets make a comma a separator; without them the whole value is one tag, comma and
    // blank included.
    QTest::newRow("plain value kept whole") << "---\ntags: a, b\n---"
                                            << "a, b";
    QTest::newRow("singular key keeps hash") << "---\ntag: #Solo\n---"
                                             << "#solo";
    // An item counts only when indented, so "- c" is passed over, and an item with nothing after
    // its dash gives no tag.
    QTest::newRow("indented list items") << "---\ntags:\n  - A\n  - b\n- c\n  - \n---"
                                         << "a|b";
    // List items are not tied to the key above them: x is taken although it stands under aliases.
    QTest::newRow("list item under any key") << "---\naliases:\n  - x\n---"
                                             << "x";
    QTest::newRow("front matter opened mid-note") << "Intro\n---\ntags: [mid]\n---"
                                                  << "mid";
    QTest::newRow("key is case-sensitive") << "---\nTags: [a]\n---"
                                           << "";
    // Without a closing line the front matter runs to the end of the text, and what was found in
    // it still counts.
    QTest::newRow("unterminated front matter") << "---\ntags: [open]\nbody text"
                                               << "open";
    QTest::newRow("outside front matter") << "tags: [outside]"
                                          << "";
    QTest::newRow("stops at the closing line") << "---\ntags: [a]\n---\n---\ntags: [b]\n---"
                                               << "a";
    QTest::newRow("crlf line ends") << "---\r\ntags: [crlf]\r\n---"
                                    << "crlf";
    // The first line is no fence because of its blank, so the tags line lies outside. The last
    // line then opens front matter that has nothing in it.
    QTest::newRow("fence with trailing blank is no fence") << "--- \ntags: [a]\n---"
                                                           << "";
    QTest::newRow("empty text") << ""
                                << "";
}

void TestNoteMetadata::readsFrontmatterTags()
{
    QFETCH(QString, content);
    QTEST(sortedJoined(NoteMetadataExtractor::extractFrontmatterTags(content)), "tags");
}

void TestNoteMetadata::readsInlineTags_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("tags");

    // A hash right after a backtick starts no tag, which drops nope. The hash before in follows a
    // blank, so it counts although it is inside code.
    QTest::newRow("backtick before hash") << "`#nope` and #Yes and `code #in`"
                                          << "in|yes";
    QTest::newRow("inside a word") << "issue#42"
                                   << "42";
    QTest::newRow("heading mark") << "# Heading"
                                  << "";
    // The first hash has no word after it and gives nothing; the second starts the tag.
    QTest::newRow("double hash") << "##Heading"
                                 << "heading";
    QTest::newRow("digits") << "#123"
                            << "123";
    QTest::newRow("letters of any script")
        << QString::fromUtf8("#café #Straße #日本語 #été") << QString::fromUtf8("café|straße|été|日本語");
    // The accent is a character of its own after the e. It neither ends the tag nor is merged into
    // é: the expected tag keeps the same two characters.
    QTest::newRow("combining accent") << QString::fromUtf8("#cafe\u0301s") << QString::fromUtf8("cafe\u0301s");
    QTest::newRow("punctuation ends the tag")
        << QString::fromUtf8("#Über, #naïve. #ß!") << QString::fromUtf8("naïve|ß|über");
    QTest::newRow("underscore and hyphen") << "#my_tag #a-b"
                                           << "a-b|my_tag";
}

void TestNoteMetadata::readsInlineTags()
{
    QFETCH(QString, content);
    QTEST(sortedJoined(NoteMetadataExtractor::extractContentTags(content)), "tags");
}

void TestNoteMetadata::extractsANote()
{
    TestSupport::writeFile(m_vault.path(), QStringLiteral("Daily/Plan.md"),
        "---\ntags: [Work]\n---\n# Plan\n\nShip the **index** #Release\n");
    const QString path = m_vault.filePath(QStringLiteral("Daily/Plan.md"));
    const auto metadata = NoteMetadataExtractor::extractMetadata(path);
    QVERIFY(metadata);
    QCOMPARE(metadata->url, path);
    QCOMPARE(metadata->title, QStringLiteral("Plan"));
    QCOMPARE(sortedJoined(metadata->frontmatterTags), QStringLiteral("work"));
    QCOMPARE(sortedJoined(metadata->contentTags), QStringLiteral("release"));
    QCOMPARE(sortedJoined(metadata->allTags()), QStringLiteral("release|work"));
    QCOMPARE(metadata->fileSize, QFileInfo(path).size());
    QCOMPARE(metadata->modificationDate, QFileInfo(path).lastModified());
    QVERIFY(metadata->indexedDate.isValid());
    QVERIFY(metadata->fullContent.startsWith(QStringLiteral("---\ntags: [Work]")));
    // The fences, the heading mark and the emphasis are gone and line breaks have become single
    // blanks, but the tags line of the front matter stays as text. That makes the seven words
    // counted below: "tags:", "[Work]", "Plan", "Ship", "the", "index", "#Release".
    QCOMPARE(metadata->cleanedContent, QStringLiteral("tags: [Work] Plan Ship the index #Release"));
    QCOMPARE(metadata->wordCount, 7);
    // The hash covers the full text, not the cleaned one, so a change of markup alone also changes
    // what is hashed.
    QCOMPARE(metadata->contentHash, NoteMetadataExtractor::calculateHash(metadata->fullContent));
}

void TestNoteMetadata::mergesPipelineHashtagsWithoutInventingTags()
{
    TestSupport::writeFile(m_vault.path(), QStringLiteral("tags.md"), "`#nope` and #Yes and `code #in` and #my_tag");
    const auto metadata = NoteMetadataExtractor::extractMetadata(m_vault.filePath(QStringLiteral("tags.md")));
    QVERIFY(metadata);
    // The pipeline unwraps inline code before taking tags, so "nope" joins; "mytag" is never made.
    QCOMPARE(sortedJoined(metadata->contentTags), QStringLiteral("in|my_tag|nope|yes"));
}

void TestNoteMetadata::namesTheNoteAfterItsFile_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<QString>("title");

    QTest::newRow("date name") << "Daily/2024-01-05.md"
                               << "2024-01-05";
    QTest::newRow("only the last extension goes") << "a.b.md"
                                                  << "a.b";
    QTest::newRow("spaces") << "Team Meeting 2024.md"
                            << "Team Meeting 2024";
    QTest::newRow("emoji") << "Ideas 💡.md"
                           << "Ideas 💡";
    QTest::newRow("right-to-left") << "מחשבות/שלום.md"
                                   << "שלום";
}

void TestNoteMetadata::namesTheNoteAfterItsFile()
{
    QFETCH(QString, relativePath);
    // The text has no heading, so the title can come only from the file name.
    TestSupport::writeFile(m_vault.path(), relativePath, "text");
    const auto metadata = NoteMetadataExtractor::extractMetadata(m_vault.filePath(relativePath));
    QVERIFY(metadata);
    QTEST(metadata->title, "title");
}

void TestNoteMetadata::readsEmptyAndFrontmatterOnlyNotes()
{
    TestSupport::writeFile(m_vault.path(), QStringLiteral("empty.md"), "");
    const auto empty = NoteMetadataExtractor::extractMetadata(m_vault.filePath(QStringLiteral("empty.md")));
    // An empty file is a note with no words, not a failed read.
    QVERIFY(empty);
    QCOMPARE(empty->cleanedContent, QString());
    QCOMPARE(empty->wordCount, 0);
    QCOMPARE(empty->fileSize, 0);
    QVERIFY(!empty->contentHash.isEmpty()); // the hash of zero bytes

    TestSupport::writeFile(m_vault.path(), QStringLiteral("front.md"), "---\ntags:\n  - only\n---\n");
    const auto front = NoteMetadataExtractor::extractMetadata(m_vault.filePath(QStringLiteral("front.md")));
    QVERIFY(front);
    QCOMPARE(sortedJoined(front->allTags()), QStringLiteral("only"));
}

void TestNoteMetadata::dropsAByteOrderMark()
{
    TestSupport::writeFile(m_vault.path(), QStringLiteral("bom.md"), "\xEF\xBB\xBF# Title #tag");
    const auto metadata = NoteMetadataExtractor::extractMetadata(m_vault.filePath(QStringLiteral("bom.md")));
    QVERIFY(metadata);
    // The three bytes of the mark are gone before anything else sees the text. Otherwise the
    // heading mark would not be the first character, and the hash would differ from that of the
    // same text saved without a mark.
    QCOMPARE(metadata->fullContent, QStringLiteral("# Title #tag"));
    QCOMPARE(metadata->cleanedContent, QStringLiteral("Title #tag"));
    QCOMPARE(metadata->contentHash, NoteMetadataExtractor::calculateHash(QStringLiteral("# Title #tag")));
}

void TestNoteMetadata::skipsUnreadableFiles_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    // Both bytes are accented letters in Latin-1. In UTF-8 each opens a sequence of three bytes,
    // but a blank or an m follows where a continuation byte has to be.
    QTest::newRow("invalid UTF-8") << "latin1.md" << QByteArray("caf\xE9 cr\xE8me")
                                   << "The file is not valid UTF-8 text.";
    // F0 announces four bytes and the text ends after two. Such a cut is an error at the end of
    // the file, unlike the one the size limit makes in readsOnlyTheStartOfAHugeNote.
    QTest::newRow("truncated sequence") << "cut.md" << QByteArray("ok \xF0\x9F") << "The file is not valid UTF-8 text.";
    // These bytes would decode to U+D800, half of a surrogate pair, which UTF-8 does not allow.
    QTest::newRow("encoded surrogate") << "surrogate.md" << QByteArray("\xED\xA0\x80")
                                       << "The file is not valid UTF-8 text.";
    QTest::newRow("missing file") << "missing.md" << QByteArray() << "The file does not exist.";
}

void TestNoteMetadata::skipsUnreadableFiles()
{
    QFETCH(QString, relativePath);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    // Empty bytes stand for a file that is not there at all, so nothing is written for that row.
    if (!bytes.isEmpty())
        TestSupport::writeFile(m_vault.path(), relativePath, bytes);
    const QString path = m_vault.filePath(relativePath);
    // Has to exist before the call, since it is to catch the warning the call logs.
    LogCapture log;
    QVERIFY(!NoteMetadataExtractor::extractMetadata(path));
    QVERIFY2(
        log.contains(
            QStringLiteral("org.mirvale.Mirvale.TagIndex: Failed to extract metadata from %1: %2").arg(path, reason)),
        qPrintable(log.lines().join(u'\n')));
}

void TestNoteMetadata::refusesSpecialFiles()
{
    // Neither read may block or run on: a FIFO with no writer, and a device that never ends.
    const QString pipe = m_vault.filePath(QStringLiteral("pipe.md"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = m_vault.filePath(QStringLiteral("zero.md"));
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), zero));
    for (const QString &path : {pipe, zero}) {
        QCOMPARE(NoteMetadataExtractor::readNoteText(path).error, QStringLiteral("The file is not a regular file."));
        LogCapture log;
        QVERIFY(!NoteMetadataExtractor::extractMetadata(path));
        QVERIFY(log.contains(QStringLiteral("Failed to extract metadata from %1").arg(path)));
    }
}

void TestNoteMetadata::readsALargeNote()
{
    // A few megabytes stand in for the largest notes of a vault.
    QByteArray bytes;
    for (int i = 0; i < 100000; ++i)
        bytes += "Line with words and a #big tag\n";
    // Each line is 31 bytes, which makes 3,100,000 in all, and holds seven words, which gives the
    // 700,000 expected below. The tag occurs in every line but the set keeps it once.
    QVERIFY(bytes.size() > 3'000'000);
    TestSupport::writeFile(m_vault.path(), QStringLiteral("large.md"), bytes);
    const auto metadata = NoteMetadataExtractor::extractMetadata(m_vault.filePath(QStringLiteral("large.md")));
    QVERIFY(metadata);
    QCOMPARE(metadata->wordCount, 100000 * 7);
    QCOMPARE(sortedJoined(metadata->contentTags), QStringLiteral("big"));
}

void TestNoteMetadata::readsOnlyTheStartOfAHugeNote()
{
    // Four-byte characters from an odd offset: the limit cuts one of them in two.
    QByteArray bytes = "opening #head ";
    // The opening takes 14 bytes, so the characters start at 14, 18, 22 and so on, and no multiple
    // of four falls between two of them. Together they are 20,971,520 bytes, which puts the
    // closing tag beyond the limit.
    bytes += QByteArray("\xF0\x9F\x99\x82").repeated(5 * 1024 * 1024);
    bytes += " closing #tail";
    TestSupport::writeFile(m_vault.path(), QStringLiteral("huge.md"), bytes);
    const auto metadata = NoteMetadataExtractor::extractMetadata(m_vault.filePath(QStringLiteral("huge.md")));
    QVERIFY(metadata);
    const QByteArray read = metadata->fullContent.toUtf8();
    QVERIFY(read.size() <= NoteMetadataExtractor::maxIndexedBytes);
    // A character cut by the limit is dropped whole, and at most three of its bytes can lie before
    // the limit. The text read is therefore less than four bytes short of it.
    QVERIFY(read.size() > NoteMetadataExtractor::maxIndexedBytes - 4);
    // Fails if the cut character had been turned into a replacement character instead of being
    // dropped.
    QVERIFY(bytes.startsWith(read));
    QCOMPARE(sortedJoined(metadata->contentTags), QStringLiteral("head"));
    // The size is that of the whole file, not of the part that was read.
    QCOMPARE(metadata->fileSize, bytes.size());
}

void TestNoteMetadata::hashesEqualTextsEqually()
{
    const QString text = QStringLiteral("same text 🙂");
    QCOMPARE(NoteMetadataExtractor::calculateHash(text), NoteMetadataExtractor::calculateHash(QString(text)));
    QVERIFY(NoteMetadataExtractor::calculateHash(text) != NoteMetadataExtractor::calculateHash(text + u'.'));
    bool isNumber = false;
    // The hash is text, but it has to parse as a signed 64-bit decimal number, also for a text
    // without characters.
    NoteMetadataExtractor::calculateHash(QString()).toLongLong(&isNumber);
    QVERIFY(isNumber);
}

QTEST_GUILESS_MAIN(TestNoteMetadata)
#include "tst_notemetadata.moc"
