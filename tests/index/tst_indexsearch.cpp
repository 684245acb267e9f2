// The index's searches on a built temporary vault: name and tag search with its cache, tag counts, the
// full-text search with its ranking, snippets, history and prefixes, and the in-memory fallback.
#include "IndexTestFolder.h"
#include "IndexTestHelpers.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "index/TagIndexService.h"
#include "index/search/FullTextSearch.h"
#include "index/search/InMemoryContentSearch.h"
#include "index/search/LoweredTermMatcher.h"
#include "index/search/NameList.h"
#include "index/search/NameSearch.h"
#include "index/search/SearchQuery.h"
#include "index/store/SearchConnectionPool.h"
#include "index/text/NoteMetadataExtractor.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>
#include <QThreadPool>

#include <sqlite3.h>
#include <utime.h>

using namespace std::chrono_literals;

namespace {

using IndexTestHelpers::resultOf;

// Keeps the order of the results, so a comparison with the list checks the ranking as well as the
// matches.
QStringList titlesOf(const IndexSearchOutcome &outcome)
{
    QStringList titles;
    for (const IndexSearchResult &result : outcome.results)
        titles.append(result.title);
    return titles;
}

// Takes its list by value and sorts the copy; used where a test cares which notes are found but
// not in what order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Writes each row as "tag count", such as "home 9", so that one list comparison covers names,
// counts and order.
QStringList tagRows(const QList<TagIndexService::TagCount> &rows)
{
    QStringList texts;
    for (const TagIndexService::TagCount &row : rows)
        texts.append(QStringLiteral("%1 %2").arg(row.tag).arg(row.count));
    return texts;
}

} // namespace

// init() writes a small vault but does not index it. A test adds the notes it needs, calls build()
// and then asks through names() or content(), so a note written after build() stays unknown until
// a scan.
class TestIndexSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void findsNotesByNameAndTag_data();
    void findsNotesByNameAndTag();
    void answersAnEmptyQueryWithoutCaching_data();
    void answersAnEmptyQueryWithoutCaching();
    void cachesAnswersUntilTheVaultChanges();
    void keepsTheFiftyNewest();
    void countsAndMatchesTags();
    void findsAndSuggestsTagsOfAnyScript();
    void ranksFullTextMatchesWithMarkedSnippets();
    void searchesTheStartOfAHugeNote();
    void answersAsOneRankedStatementWithSnippets_data();
    void answersAsOneRankedStatementWithSnippets();
    void findsWordsOfUnspacedScripts_data();
    void findsWordsOfUnspacedScripts();
    void passesFullTextSyntaxOnAsTyped_data();
    void passesFullTextSyntaxOnAsTyped();
    void findsWordsByTheirPrefixAsTyped_data();
    void findsWordsByTheirPrefixAsTyped();
    void readsTextThatTheFullTextSyntaxRejectsAsPlainWords_data();
    void readsTextThatTheFullTextSyntaxRejectsAsPlainWords();
    void fallsBackToTheWordSearchInMemory_data();
    void fallsBackToTheWordSearchInMemory();
    void searchesInMemoryWithoutADatabase();
    void fallsBackAlikeOverTheStoreAndOverMemory_data();
    void fallsBackAlikeOverTheStoreAndOverMemory();
    void findsNamesInEveryPartOfALargeVault_data();
    void findsNamesInEveryPartOfALargeVault();
    void matchesLoweredWordsInUtf8AsInDecodedText_data();
    void matchesLoweredWordsInUtf8AsInDecodedText();
    void preparesFullTextQueries_data();
    void preparesFullTextQueries();
    void makesPlainSnippets_data();
    void makesPlainSnippets();

private:
    // The default date is shared by the notes that pass none; a test that checks the order by date
    // has to give each note its own.
    QString write(const QString &relative, const QByteArray &bytes, qint64 modified = 1'700'000'000);
    void build();
    IndexSearchOutcome names(const QString &query) { return resultOf(m_index->searchNotes(query, m_vault)); }
    IndexSearchOutcome content(const QString &query) { return resultOf(m_index->searchContent(query, m_vault)); }
    int historyRows() const;

    std::unique_ptr<IndexTestFolder> m_folder;
    QString m_vault;
    QString m_databasePath;
    // Declared after the folder so that it is destroyed before it, because the index keeps its
    // database file inside that folder.
    std::unique_ptr<TagIndexService> m_index;
};

void TestIndexSearch::initTestCase()
{
    TestSupport::prepareApplication();
}

// Three notes get dates of their own, 300, 200 and 100 seconds after the default, and the other
// four share the default. Several tests rely on exactly these seven notes and on their words, so a
// changed text here can change the answers expected elsewhere.
void TestIndexSearch::init()
{
    m_folder = std::make_unique<IndexTestFolder>();
    m_vault = m_folder->vault();
    m_databasePath = m_folder->databasePath();
    m_index = std::make_unique<TagIndexService>(m_databasePath);
    // An hour is longer than a test runs, so no periodic check changes the index in the middle;
    // changes arrive only through the scans a test starts.
    m_index->setMonitoringIntervals(1h, 1h);
    write(QStringLiteral("Team Meeting 2024.md"), "Agenda for the team. #Work #urgent", 1'700'000'300);
    write(QStringLiteral("meetings.md"), "List of meetings. #work", 1'700'000'200);
    write(QStringLiteral("Projects/report draft.md"), "The project plan report, with a plan. #work", 1'700'000'100);
    write(QStringLiteral("mentions.md"), "This note only mentions a meeting in its text. #home");
    write(QStringLiteral("code.md"), "Writing c++ code or text and don't stop; state-of-the-art tooling.");
    write(QStringLiteral("alpha title.md"), "Nothing here but beta.");
    write(QStringLiteral("emoji.md"), "Smile 🙂 and wave 👋 at the camera.");
}

// The index goes first: it works on a database inside the folder, which must not be removed under
// it.
void TestIndexSearch::cleanup()
{
    m_index.reset();
    m_folder.reset();
}

QString TestIndexSearch::write(const QString &relative, const QByteArray &bytes, qint64 modified)
{
    TestSupport::writeFile(m_vault, relative, bytes);
    const QString path = QDir(m_vault).filePath(relative);
    // Access and modification time are set to the same whole second, so the order by date does not
    // depend on how fast the files were written.
    struct utimbuf times {
        time_t(modified), time_t(modified)
    };
    utime(QFile::encodeName(path).constData(), &times);
    return path;
}

void TestIndexSearch::build()
{
    IndexTestHelpers::buildAndWait(*m_index, m_vault);
}

// Reads the count over a connection of its own. A file that cannot be opened or a statement that
// gives no row returns -1, so a check for 0 rows cannot pass by accident.
int TestIndexSearch::historyRows() const
{
    SqliteConnection connection;
    if (!connection.open(m_databasePath))
        return -1;
    SqliteStatement statement(connection, "SELECT count(*) FROM search_history");
    return statement.step() == SQLITE_ROW ? int(statement.columnInt64(0)) : -1;
}

void TestIndexSearch::findsNotesByNameAndTag_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("titles"); // newest first
    QTest::addColumn<int>("matchType");

    const int filename = int(MatchType::filename);
    const int tag = int(MatchType::tag);
    // The word is looked for inside the name, so "meetings" is found too, while "mentions", which
    // has "meeting" only in its text, is not. The newest note comes first.
    QTest::newRow("word in the name") << "meeting" << QStringList {"Team Meeting 2024", "meetings"} << filename;
    QTest::newRow("words in any case") << "TEAM 2024" << QStringList {"Team Meeting 2024"} << filename;
    QTest::newRow("tag in any case") << "#Work" << QStringList {"Team Meeting 2024", "meetings", "report draft"} << tag;
    QTest::newRow("two tags") << "#work #urgent" << QStringList {"Team Meeting 2024"} << tag;
    // All tags of a query must be on the note: #work alone finds three notes, but together with a
    // tag that nobody has it finds none.
    QTest::newRow("a tag nobody has") << "#work #nosuchtag" << QStringList {} << tag;
    // The tag narrows the notes and the word must then be in the name; the answer as a whole
    // counts as a tag match.
    QTest::newRow("tag and word") << "#work report" << QStringList {"report draft"} << tag;
    QTest::newRow("tab between") << "#work\treport" << QStringList {"report draft"} << tag;
    QTest::newRow("punctuation") << "?!*" << QStringList {} << filename;
    QTest::newRow("emoji") << "🙂" << QStringList {} << filename;
}

void TestIndexSearch::findsNotesByNameAndTag()
{
    QFETCH(QString, query);
    QFETCH(QStringList, titles);
    QFETCH(int, matchType);
    build();
    LogCapture log;
    const IndexSearchOutcome outcome = names(query);
    QCOMPARE(titlesOf(outcome), titles);
    for (const IndexSearchResult &result : outcome.results) {
        QCOMPARE(int(result.matchType), matchType);
        // A search by name or tag does not read the text, so its results carry neither a snippet
        // nor a score.
        QVERIFY(!result.snippet && !result.relevanceScore);
    }
    QVERIFY(!outcome.metrics.cacheHit);
    QCOMPARE(outcome.metrics.resultCount, titles.size());
    // The summary line is expected only where notes were looked at, so a query answered without a
    // scan must stay silent in the log.
    QCOMPARE(log.count(QStringLiteral("Search completed: ")), outcome.metrics.filesScanned > 0 ? 1 : 0);
}

void TestIndexSearch::answersAnEmptyQueryWithoutCaching_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
    QTest::newRow("a lone #") << "#";
}

void TestIndexSearch::answersAnEmptyQueryWithoutCaching()
{
    QFETCH(QString, query);
    build();
    // Asks twice, because a cached empty answer would show only at the second call, as a cache
    // hit.
    for (int i = 0; i < 2; ++i) {
        const IndexSearchOutcome outcome = names(query);
        QVERIFY(outcome.results.isEmpty());
        QCOMPARE(outcome.metrics.filesScanned, 0);
        QVERIFY(!outcome.metrics.cacheHit);
    }
    // The row of blanks is left out here: the content search answers it with every note, as
    // fallsBackToTheWordSearchInMemory expects. The empty text and the lone # do pass the
    // condition.
    if (!query.trimmed().isEmpty() || query.isEmpty())
        QVERIFY(content(query).results.isEmpty()); // handed to the name search
}

void TestIndexSearch::cachesAnswersUntilTheVaultChanges()
{
    build();
    const IndexSearchOutcome first = names(QStringLiteral("meeting"));
    // Blanks around the query and the case of its letters make no difference to the cache, so this
    // finds the answer stored for "meeting" and scans nothing.
    const IndexSearchOutcome again = names(QStringLiteral(" Meeting "));
    QVERIFY(again.metrics.cacheHit);
    QCOMPARE(again.metrics.filesScanned, 0);
    QCOMPARE(titlesOf(again), titlesOf(first));

    // Its date is 100 seconds after that of the newest note so far, so it must lead the new
    // answer.
    write(QStringLiteral("meeting notes.md"), "new", 1'700'000'400);
    const QFuture<void> scanned = m_index->scanForChanges(m_vault);
    // Waits with the event loop running, so that work of the scan that needs the loop can finish.
    // Searching earlier could still meet the old cached answer.
    QTRY_VERIFY(scanned.isFinished());
    const IndexSearchOutcome after = names(QStringLiteral("meeting"));
    QVERIFY(!after.metrics.cacheHit);
    QCOMPARE(titlesOf(after), (QStringList {"meeting notes", "Team Meeting 2024", "meetings"}));
}

// Sixty notes carry the tag and fifty are kept. The newest is number 59, so the last one kept is
// 59 - 49 = 10.
void TestIndexSearch::keepsTheFiftyNewest()
{
    for (int i = 0; i < 60; ++i)
        write(QStringLiteral("batch/log %1.md").arg(i, 2, 10, QLatin1Char('0')), "entry #log", 1'600'000'000 + i);
    build();
    const IndexSearchOutcome outcome = names(QStringLiteral("#log"));
    QCOMPARE(outcome.results.size(), 50);
    // Counts the notes looked at, not those returned: the sixty with the tag, out of 67 in the
    // vault.
    QCOMPARE(outcome.metrics.filesScanned, 60);
    QCOMPARE(outcome.results.first().title, QStringLiteral("log 59"));
    QCOMPARE(outcome.results.last().title, QStringLiteral("log 10"));
    for (qsizetype i = 1; i < outcome.results.size(); ++i)
        QVERIFY(outcome.results.at(i - 1).modificationDate > outcome.results.at(i).modificationDate);
}

void TestIndexSearch::countsAndMatchesTags()
{
    // A vault of its own, and an index whose store lies in the new folder, not in the one that goes.
    m_index.reset();
    m_folder = std::make_unique<IndexTestFolder>();
    m_vault = m_folder->vault();
    m_databasePath = m_folder->databasePath();
    m_index = std::make_unique<TagIndexService>(m_databasePath);
    // The numbers are how many notes get each tag. "progress" and "a" start with 5 each; the front
    // matter below adds one more to "a" and introduces "b".
    const QList<QPair<QString, int>> tags {{"project", 2}, {"pro", 1}, {"progress", 5}, {"home", 9}, {"a", 5}};
    for (const auto &[tag, count] : tags) {
        for (int i = 0; i < count; ++i)
            write(QStringLiteral("%1/%2.md").arg(tag).arg(i), ("#" + tag).toUtf8());
    }
    // The empty entry between the commas must be skipped and not counted as a tag without a name.
    write(QStringLiteral("empty tag.md"), "---\ntags: [a, , b]\n---\n");
    build();
    // Sorted by falling count, with equal counts in the order of the names: "b 1" comes before
    // "pro 1". The 6 for "a" is its five notes plus the front matter list.
    QCOMPARE(tagRows(m_index->getAllTagsWithCounts()),
        (QStringList {"home 9", "a 6", "progress 5", "project 2", "b 1", "pro 1"}));
    // The tag equal to the typed text leads although its count is the lowest; the tags that merely
    // begin with it follow by falling count. Case does not matter.
    QCOMPARE(tagRows(m_index->searchTags(QStringLiteral("PRO"))), (QStringList {"pro 1", "progress 5", "project 2"}));
    QCOMPARE(tagRows(m_index->searchTags(QStringLiteral("nothing"))), QStringList());
}

// Tags with accents, underscores or letters of other scripts must be counted, suggested and found
// alike. Emphasis marks and punctuation around a tag are not part of it, and an underscore inside
// it is.
void TestIndexSearch::findsAndSuggestsTagsOfAnyScript()
{
    // The index is dropped first, because assigning a new folder removes the old one together with
    // the database in it.
    m_index.reset();
    m_folder = std::make_unique<IndexTestFolder>();
    m_vault = m_folder->vault();
    m_databasePath = m_folder->databasePath();
    m_index = std::make_unique<TagIndexService>(m_databasePath);
    write(QStringLiteral("cafe.md"), "Coffee #café", 1'700'000'300);
    write(QStringLiteral("strasse.md"), "**#Straße**, #日本語.", 1'700'000'200);
    write(QStringLiteral("caf.md"), "#caf_e", 1'700'000'100);
    build();
    QCOMPARE(tagRows(m_index->getAllTagsWithCounts()), (QStringList {"caf_e 1", "café 1", "straße 1", "日本語 1"}));
    // The prefix is compared without case, and the two tags have the same count, so their names
    // decide the order: the underscore sorts before é.
    QCOMPARE(tagRows(m_index->searchTags(QStringLiteral("CAF"))), (QStringList {"caf_e 1", "café 1"}));
    QCOMPARE(titlesOf(names(QStringLiteral("#Café"))), QStringList {"cafe"});
    QCOMPARE(titlesOf(names(QString::fromUtf8("#straße #日本語"))), QStringList {"strasse"});
}

void TestIndexSearch::ranksFullTextMatchesWithMarkedSnippets()
{
    for (int i = 0; i < 60; ++i)
        write(QStringLiteral("plans/plan %1.md").arg(i),
            QStringLiteral("A project plan, number %1, %2.")
                .arg(i)
                .arg(QStringLiteral("filler words").repeated(30))
                .toUtf8());
    build();
    LogCapture log;
    const IndexSearchOutcome outcome = content(QStringLiteral("project plan"));
    // Sixty written notes and "report draft" hold both words, so 61 match and the limit of 50 cuts
    // the list.
    QCOMPARE(outcome.results.size(), 50);
    for (qsizetype i = 0; i < outcome.results.size(); ++i) {
        const IndexSearchResult &result = outcome.results.at(i);
        QCOMPARE(result.matchType, MatchType::fullText);
        QVERIFY(result.snippet && result.snippet->contains(QStringLiteral("<mark>plan</mark>")));
        QVERIFY(result.relevanceScore);
        if (i > 0)
            QVERIFY(*outcome.results.at(i - 1).relevanceScore <= *result.relevanceScore);
    }
    const IndexSearchResult &report = outcome.results.first(); // "plan" twice in a short text
    QCOMPARE(report.title, QStringLiteral("report draft"));
    QCOMPARE(report.tags, QStringList {QStringLiteral("work")});
    QCOMPARE(report.snippet,
        QStringLiteral("The <mark>project</mark> <mark>plan</mark> report, with a <mark>plan</mark>. #work"));
    // For a full-text answer this is the number of rows returned, not the 61 that match.
    QCOMPARE(outcome.metrics.filesScanned, 50);
    QCOMPARE(log.count(QStringLiteral("Search completed: ")), 1);
    // The history row may be written a little after the answer arrives, so the check repeats until
    // it is there.
    QTRY_COMPARE(historyRows(), 1);
}

// Four marker words sit at growing depth in one note of about 21 MiB. They show which part is
// excerpted, which part is only indexed and which part is left out of the index.
void TestIndexSearch::searchesTheStartOfAHugeNote()
{
    const QByteArray filler = QByteArray("filler text ").repeated(200);
    QByteArray bytes = "opening words\n" + filler + "early marker here\n";
    // Past the part of the text that a snippet reads, inside the part that is indexed.
    bytes += QByteArray("filler text ").repeated(1024 * 1024 / 12) + "deep marker\n";
    bytes += QByteArray("filler text ").repeated(20 * 1024 * 1024 / 12);
    bytes += "closing words";
    write(QStringLiteral("huge.md"), bytes);
    build();
    const IndexSearchOutcome opening = content(QStringLiteral("opening"));
    QCOMPARE(opening.results.size(), 1);
    QVERIFY(opening.results.first().snippet->startsWith(QStringLiteral("<mark>opening</mark> words")));

    // The excerpt is the window around the first match, of 30 tokens at most.
    const QString early = *content(QStringLiteral("early")).results.value(0).snippet;
    // The thirty tokens are 14 of filler, the three words "early marker here", then 13 more of
    // filler. The dots on both sides show that the text goes on in either direction.
    QCOMPARE(early,
        QStringLiteral("...") + QStringLiteral("filler text ").repeated(7)
            + QStringLiteral("<mark>early</mark> marker here") + QStringLiteral(" filler text").repeated(6)
            + QStringLiteral(" filler..."));
    // Found, but excerpted from the opening: the text that far in is not read for a snippet.
    const IndexSearchOutcome deep = content(QStringLiteral("deep"));
    QCOMPARE(deep.results.size(), 1);
    // Two words of the opening and 14 pairs of filler make the thirty tokens. There is no mark,
    // because the matched word lies outside this excerpt.
    QCOMPARE(*deep.results.first().snippet,
        QStringLiteral("opening words") + QStringLiteral(" filler text").repeated(14) + QStringLiteral("..."));
    // This word follows another 20 MiB of filler, beyond the part that is indexed, so the note
    // must not be found by it.
    QVERIFY(content(QStringLiteral("closing")).results.isEmpty());
}

void TestIndexSearch::answersAsOneRankedStatementWithSnippets_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("words in most notes") << "project plan";
    QTest::newRow("word in a few long notes") << "rare plan";
    QTest::newRow("phrase") << "\"project plan\"";
    QTest::newRow("prefix") << "numb* plan";
    QTest::newRow("equal ranks across the cut") << "tied words";
}

// The ranking is spread over ranges of rowids and the snippets are made apart from it, on several
// connections at once; the answer must be the one statement that ranks and cuts snippets in one go,
// however the ranking is spread.
void TestIndexSearch::answersAsOneRankedStatementWithSnippets()
{
    QFETCH(QString, query);
    for (int i = 0; i < 70; ++i) {
        // The number of repeats runs from 5 to 204 in a scattered way, for example 42 for note 1
        // and 27 for note 6. Texts of different length get different scores, so the ranking does
        // not simply follow the order of the files.
        const QString filler = QStringLiteral("filler words ").repeated(5 + (i * 37) % 200);
        // Puts "rare" into every ninth note, eight of the seventy, so that this query matches only
        // a few.
        const QString rare = i % 9 == 0 ? QStringLiteral(" a rare find, ") : QString();
        write(QStringLiteral("plans/plan %1.md").arg(i),
            QStringLiteral("%1A project plan, number %2.%3 %4 plan again.")
                .arg(filler)
                .arg(i)
                .arg(rare, filler)
                .toUtf8(),
            1'600'000'000 + i);
    }
    // Sixty notes that rank alike, so that the cut at 50 falls among equal ranks.
    for (int i = 0; i < 60; ++i)
        write(QStringLiteral("ties/tie %1.md").arg(i, 2, 10, QLatin1Char('0')), "Tied words, each the same.");
    build();

    SqliteConnection connection;
    QVERIFY(connection.open(m_databasePath));
    // The reference answer: one statement ranks, joins and cuts the snippets. It sorts by rank
    // alone, so among equal ranks the order is the one SQLite delivers, and the spread search has
    // to give the same.
    SqliteStatement statement(connection,
        "SELECT c.path, c.title, c.tags_json, c.modification_date,\n"
        "    snippet(content_fts, 2, '<mark>', '</mark>', '...', 30), bm25(content_fts) AS rank\n"
        "FROM content_index c JOIN content_fts ON c.id = content_fts.rowid\n"
        "WHERE content_fts MATCH ? ORDER BY rank LIMIT 50");
    // Uses the same preparation as the search itself, so that both sides run the same full-text
    // expression.
    statement.bindText(1, SearchQuery::prepareFTSQuery(query));
    QStringList expected;
    while (statement.step() == SQLITE_ROW) {
        // Each row becomes one string of path, title, tags, date, snippet and score. Seventeen
        // digits are enough to tell any two doubles apart, so the scores must agree exactly.
        expected.append(QStringList {statement.columnText(0), statement.columnText(1),
            FullTextSearch::tagsFromJson(statement.columnText(2)).join(u','), QString::number(statement.columnInt64(3)),
            statement.columnText(4), QString::number(statement.columnDouble(5), 'g', 17)}
                            .join(u'|'));
    }
    // Without this, two empty lists would compare as equal and the row would prove nothing.
    QVERIFY(!expected.isEmpty());
    const auto rowsOf = [](const QList<IndexSearchResult> &results) {
        QStringList rows;
        for (const IndexSearchResult &result : results) {
            rows.append(QStringList {result.path, result.title, result.tags.join(u','),
                QString::number(result.modificationDate.toSecsSinceEpoch()), result.snippet.value_or(QString()),
                QString::number(*result.relevanceScore, 'g', 17)}
                            .join(u'|'));
        }
        return rows;
    };
    QCOMPARE(rowsOf(content(query).results), expected);

    SearchConnectionPool connections(m_databasePath);
    QThreadPool workers;
    workers.setMaxThreadCount(8);
    // The same query is ranked in 2, 3 and 8 ranges, with a connection pool and threads of its
    // own. Wrong joins between ranges would show as missing, doubled or reordered rows.
    for (const int ranges : {2, 3, 8}) {
        const FullTextSearch::Rows rows = FullTextSearch::search(
            connections, workers, SearchQuery::prepareFTSQuery(query), FullTextRanking::Spread {ranges, 1});
        QCOMPARE(rowsOf(rows.results), expected);
    }
}

void TestIndexSearch::findsWordsOfUnspacedScripts_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("titles");
    // Both words must be in the note: "mixed" holds 会议 but not 笔记, so it is not expected here.
    QTest::newRow("chinese words inside a sentence and apart") << "笔记 会议" << QStringList {"apart", "会议"};
    QTest::newRow("one character") << "记" << QStringList {"apart", "mixed", "会议"};
    QTest::newRow("latin and chinese") << "meeting 会议" << QStringList {"mixed"};
    QTest::newRow("japanese") << "使い方 東京" << QStringList {"東京"};
    // The note holds 노트를, the word with a particle attached, and must still be found by the bare
    // word.
    QTest::newRow("korean word with its particle") << "노트" << QStringList {"노트"};
}

// Every note that holds the words is found in the full-text table, and its snippet marks exactly the
// words: no character more or less, never half of one.
void TestIndexSearch::findsWordsOfUnspacedScripts()
{
    QFETCH(QString, query);
    QFETCH(QStringList, titles);
    write(QStringLiteral("会议.md"), "我们的笔记软件很好用，会议记录也在这里。");
    // Here the words stand apart, between blanks and punctuation, while 会议.md has them inside a
    // running sentence; the first query must find both forms.
    write(QStringLiteral("apart.md"), "笔记 ，会议 。");
    write(QStringLiteral("東京.md"), "東京都に住んでいます。Qt6の使い方を学ぶ。");
    write(QStringLiteral("노트.md"), "오늘 노트를 정리했다.");
    write(QStringLiteral("mixed.md"), "Meeting notes: 会议记录 for the team.");
    build();
    const IndexSearchOutcome outcome = content(query);
    QCOMPARE(sorted(titlesOf(outcome)), sorted(titles));
    const QStringList words = query.split(u' ');
    // The group is lazy, so each match ends at its own closing mark and does not swallow the text
    // up to the last one.
    static const QRegularExpression mark(QStringLiteral("<mark>(.*?)</mark>"));
    for (const IndexSearchResult &result : outcome.results) {
        QCOMPARE(result.matchType, MatchType::fullText);
        QVERIFY(result.snippet);
        auto marks = mark.globalMatch(*result.snippet);
        // The loop below would check nothing in a snippet without marks, so at least one is
        // required first.
        QVERIFY2(marks.hasNext(), qPrintable(*result.snippet));
        while (marks.hasNext()) {
            const QString marked = marks.next().captured(1);
            // The marked text must equal a whole word of the query. Case is ignored because the
            // note writes "Meeting" where the query has "meeting".
            QVERIFY2(words.contains(marked, Qt::CaseInsensitive), qPrintable(*result.snippet));
        }
    }
}

// Each row uses one piece of FTS5 syntax and would find something else if it were read as plain
// words. "meeting NOT list", for example, has to leave out meetings.md, whose text begins with
// "List".
void TestIndexSearch::passesFullTextSyntaxOnAsTyped_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("phrase") << "\"project plan\"" << QStringList {"report draft"};
    QTest::newRow("AND") << "project AND report" << QStringList {"report draft"};
    QTest::newRow("prefix") << "agend* team" << QStringList {"Team Meeting 2024"};
    QTest::newRow("NEAR") << "NEAR(list meetings)" << QStringList {"meetings"};
    // The filter applies to "alpha" alone, which is in the title; "beta" may be in any column and
    // is found in the text.
    QTest::newRow("column filter") << "title:alpha beta" << QStringList {"alpha title"};
    QTest::newRow("NOT") << "meeting NOT list" << QStringList {"Team Meeting 2024", "mentions"};
    QTest::newRow("emoji") << "🙂 and wave" << QStringList {"emoji"};
}

void TestIndexSearch::passesFullTextSyntaxOnAsTyped()
{
    QFETCH(QString, query);
    QFETCH(QStringList, titles);
    build();
    const IndexSearchOutcome outcome = content(query);
    QCOMPARE(sorted(titlesOf(outcome)), sorted(titles));
    // The comparison above returns when the titles differ, and each row expects at least one
    // title, so there is a first result here.
    QCOMPARE(outcome.results.first().matchType, MatchType::fullText);
}

// The stored words are stems, so a prefix has to be tried as typed as well as stemmed: "every*"
// must reach "everybody", and "enjoy*" must reach the stored "enjoi".
void TestIndexSearch::findsWordsByTheirPrefixAsTyped_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("titles");
    // Stemmed, "every" and "aqvoy" become "everi" and "aqvoi", which begin no stored word.
    QTest::newRow("prefix ending in y") << "every* trip" << QStringList {"trip"};
    QTest::newRow("made-up word") << "aqvoy* trip" << QStringList {"trip"};
    QTest::newRow("whole word as prefix") << "trip aqvoyzt*" << QStringList {"trip"};
    // "enjoys" is stored as its stem "enjoi".
    QTest::newRow("stem of the prefix") << "trip enjoy*" << QStringList {"trip"};
    // The star belongs to the last word of the phrase. The word before it is complete and is
    // looked up by its stem, as in any other phrase.
    QTest::newRow("words before the prefix stemmed") << "\"everybody enjoys\"*" << QStringList {"trip"};
    QTest::newRow("prefix of no word") << "trip aqvoyq*" << QStringList {};
}

void TestIndexSearch::findsWordsByTheirPrefixAsTyped()
{
    QFETCH(QString, query);
    QFETCH(QStringList, titles);
    write(QStringLiteral("trip.md"), "Everybody enjoys the aqvoyzt trip.");
    build();
    const IndexSearchOutcome outcome = content(query);
    QCOMPARE(titlesOf(outcome), titles);
    for (const IndexSearchResult &result : outcome.results)
        QCOMPARE(result.matchType, MatchType::fullText);
}

// These texts break the FTS5 grammar or name a column that does not exist. They must not end in an
// error but go to the plain word search.
void TestIndexSearch::readsTextThatTheFullTextSyntaxRejectsAsPlainWords_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("plus signs") << "c++ code" << QStringList {"code"};
    // The signs count as part of the word: plain.md has a lone "c" and "templates" but no "c++",
    // so it must not be found.
    QTest::newRow("plus signs, not the letter alone") << "c++ templates" << QStringList {"templates"};
    QTest::newRow("apostrophe") << "don't stop" << QStringList {"code"};
    QTest::newRow("hyphens") << "state-of-the-art tooling" << QStringList {"code"};
    QTest::newRow("trailing OR") << "code OR" << QStringList {"code"};
    // The colon stays on the word, and "writing:" does not occur in code.md, although "Writing"
    // and "code" both do. The open quote in the next row has the same effect.
    QTest::newRow("unknown column") << "writing: code" << QStringList {};
    QTest::newRow("unbalanced quote") << "\"c++ code" << QStringList {};
}

void TestIndexSearch::readsTextThatTheFullTextSyntaxRejectsAsPlainWords()
{
    QFETCH(QString, query);
    QFETCH(QStringList, titles);
    write(QStringLiteral("templates.md"), "I like c++ templates.");
    write(QStringLiteral("plain.md"), "plain c and some templates");
    build();
    const IndexSearchOutcome outcome = content(query);
    QCOMPARE(titlesOf(outcome), titles);
    for (const IndexSearchResult &result : outcome.results)
        QCOMPARE(result.matchType, MatchType::content);
    // Queries answered by the word search leave no row in the search history.
    QCOMPARE(historyRows(), 0);
}

// The full-text table matches whole words or their beginnings, so a piece from the middle of a
// word is left to the search in memory, which looks for the letters anywhere in title or text.
void TestIndexSearch::fallsBackToTheWordSearchInMemory_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("word parts FTS5 does not match") << "genda eam" << QStringList {"Team Meeting 2024"};
    QTest::newRow("parts of title and text") << "lpha eta" << QStringList {"alpha title"};
    // Blanks hold no word that could fail, so all seven notes match. Punctuation alone, in the
    // next row, finds none.
    QTest::newRow("blanks only") << "  "
                                 << QStringList {"Team Meeting 2024", "meetings", "report draft", "alpha title", "code",
                                        "emoji", "mentions"};
    QTest::newRow("punctuation only") << "!!! ???" << QStringList {};
    // Two thousand words, ten thousand characters, must be answered with an empty result like any
    // other miss.
    QTest::newRow("very long") << QString(QStringLiteral("word ")).repeated(2000) << QStringList {};
}

void TestIndexSearch::fallsBackToTheWordSearchInMemory()
{
    QFETCH(QString, query);
    QFETCH(QStringList, titles);
    build();
    const IndexSearchOutcome outcome = content(query);
    QCOMPARE(sorted(titlesOf(outcome)), sorted(titles));
    // The word search looks at all seven notes of the vault, whatever the number of matches.
    QCOMPARE(outcome.metrics.filesScanned, 7);
    for (const IndexSearchResult &result : outcome.results) {
        QCOMPARE(result.matchType, MatchType::content);
        // Each result has an excerpt, but without the marks that the full-text search puts around
        // its matches.
        QVERIFY(result.snippet && !result.snippet->contains(QStringLiteral("<mark>")));
    }
    QCOMPARE(historyRows(), 0);
}

void TestIndexSearch::searchesInMemoryWithoutADatabase()
{
    TestSupport::writeFile(m_folder->path(), QStringLiteral("blocked"), "a file, not a folder");
    // The parent of this path is a plain file, so the database cannot be opened and the index has
    // to hold the texts in memory.
    m_index = std::make_unique<TagIndexService>(m_folder->filePath(QStringLiteral("blocked/TagIndex.db")));
    IndexTestHelpers::waitFor(m_index->buildIndex(m_vault));
    // The state is ready, not failed, and it carries the reason why there is no database.
    QCOMPARE(m_index->indexStatus(),
        IndexStatus::readyInMemory(QStringLiteral("unable to open database file (Not a directory)")));
    const IndexSearchOutcome outcome = content(QStringLiteral("project plan"));
    QCOMPARE(titlesOf(outcome), QStringList {QStringLiteral("report draft")});
    QCOMPARE(outcome.results.first().matchType, MatchType::content);
    // The snippet is the first sentence without its full stop, so the tag behind it is left out.
    QCOMPARE(outcome.results.first().snippet, QStringLiteral("The project plan report, with a plan"));
}

void TestIndexSearch::fallsBackAlikeOverTheStoreAndOverMemory_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("count");
    QTest::newRow("word parts") << "genda eam" << 1;
    QTest::newRow("title and text") << "lpha eta" << 1;
    // One note has the word in its title and text, one in its plural form and one only in the
    // text, which makes three.
    QTest::newRow("upper case") << "MEETING" << 3;
    QTest::newRow("emoji") << "🙂" << 1;
    QTest::newRow("nothing") << "!!! ???" << 0;
    // More matches than are kept, many of the same date: the same 50 in the same order.
    QTest::newRow("blanks only") << "  " << 50;
    QTest::newRow("common word") << "filler" << 50;
}

// The fallback reads the texts from the store when there is one and from memory when there is none;
// both give the same results, in the same order, with the same snippets.
void TestIndexSearch::fallsBackAlikeOverTheStoreAndOverMemory()
{
    QFETCH(QString, query);
    QFETCH(int, count);
    for (int i = 0; i < 60; ++i)
        write(QStringLiteral("Filler/note %1.md").arg(i),
            QStringLiteral("Filler text number %1. The filler goes on for a while.").arg(i).toUtf8(),
            1'700'000'000 + i % 3);
    build();
    const QHash<QString, IndexedNote> &notes = m_index->maps().fileMetadata();
    QHash<QString, QString> texts;
    // Reads every file again and keeps its cleaned text under the note's path, which is the map
    // the search in memory expects.
    for (const IndexedNote &note : notes)
        texts.insert(note.url, NoteMetadataExtractor::extractMetadata(note.url)->cleanedContent);
    SearchConnectionPool connections(m_databasePath);
    QThreadPool pool; // four ranges of the store, read at once
    pool.setMaxThreadCount(4);

    // Both searches get the same notes, query and threads and differ only in where the texts come
    // from: this one reads them through the connections, the next one from the map.
    const QList<IndexSearchResult> stored = InMemoryContentSearch::searchStored(notes, connections, query, pool);
    const QList<IndexSearchResult> inMemory = InMemoryContentSearch::search(notes, texts, query, pool);
    QCOMPARE(stored.size(), count);
    QCOMPARE(inMemory.size(), count);
    for (qsizetype i = 0; i < stored.size(); ++i) {
        // The sizes were both compared with the count before, so the same position exists in both
        // lists.
        QCOMPARE(stored.at(i).path, inMemory.at(i).path);
        QCOMPARE(stored.at(i).title, inMemory.at(i).title);
        QCOMPARE(stored.at(i).tags, inMemory.at(i).tags);
        QCOMPARE(stored.at(i).modificationDate, inMemory.at(i).modificationDate);
        QCOMPARE(stored.at(i).matchType, MatchType::content);
        QCOMPARE(stored.at(i).snippet, inMemory.at(i).snippet);
        QVERIFY(!stored.at(i).snippet->isEmpty());
    }
}

// The names run from "note 0.md" to "note 99999.md". The rows place the match inside a name, at
// its end, at its start and in all of them, where a search over joined names could lose a hit or
// find one across two neighbours.
void TestIndexSearch::findsNamesInEveryPartOfALargeVault_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("digits") << "77";
    QTest::newRow("two words") << "9 1";
    QTest::newRow("at the end of a name") << "99999.md";
    QTest::newRow("at the start of a name") << "note";
    QTest::newRow("upper case") << "NOTE 12345";
    QTest::newRow("no name") << "nothing";
}

void TestIndexSearch::findsNamesInEveryPartOfALargeVault()
{
    QFETCH(QString, query);
    // Enough notes that the names are searched in several parts at once, each part's ends included.
    QHash<QString, IndexedNote> notes;
    for (int i = 0; i < 100'000; ++i) {
        IndexedNote note;
        note.url = QStringLiteral("/vault/Note %1.md").arg(i);
        note.title = QStringLiteral("Note %1").arg(i);
        // Filled by hand because these notes do not come from an index; the search and the check
        // below both read it.
        note.loweredFileName = QStringLiteral("note %1.md").arg(i);
        // Each note gets its number as its date in seconds. That leaves no ties, and a result can
        // be named by a single number.
        note.modificationDate = QDateTime::fromSecsSinceEpoch(i, Qt::UTC);
        notes.insert(note.url, note);
    }
    QThreadPool pool;
    pool.setMaxThreadCount(8);
    const ParsedSearchQuery parsed = SearchQuery::parse(query);
    const NameSearch::Hits hits = NameSearch::search(*NameList::of(notes), parsed, pool);

    // Works out the answer the plain way, one name after the other, with all words required in the
    // name, newest first.
    QList<int> expected;
    for (const IndexedNote &note : std::as_const(notes)) {
        if (std::all_of(parsed.filenameTerms.cbegin(), parsed.filenameTerms.cend(),
                [&note](const QString &term) { return note.loweredFileName.contains(term.toLower()); }))
            expected.append(int(note.modificationDate.toSecsSinceEpoch()));
    }
    std::sort(expected.begin(), expected.end(), std::greater<>());
    // The smaller number is taken because resize() would otherwise lengthen a short list with
    // zeros; "99999.md" has one hit and must stay at one.
    expected.resize(std::min<qsizetype>(expected.size(), 50));
    QList<int> found;
    for (const IndexSearchResult &result : hits.results)
        found.append(int(result.modificationDate.toSecsSinceEpoch()));
    QCOMPARE(found, expected);
    // Every note counts as scanned, also for a word that no name holds.
    QCOMPARE(hits.filesScanned, 100'000);
}

// No row states whether it matches. The test works that out on decoded text, and the matcher,
// which reads the UTF-8 bytes, has to agree.
void TestIndexSearch::matchesLoweredWordsInUtf8AsInDecodedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("query");
    QTest::newRow("ASCII in any case") << "Plain ASCII text"
                                       << ""
                                       << "ascii TEXT";
    QTest::newRow("missing word") << "Plain ASCII text"
                                  << ""
                                  << "ascii words";
    QTest::newRow("one word in the title, one in the text") << "beta here"
                                                            << "Alpha"
                                                            << "alpha beta";
    // After "aa" the third letter is an a, not the b, so the search must begin again at the second
    // a; going on behind the failed part would miss the word.
    QTest::newRow("repeated letters") << "aaab"
                                      << ""
                                      << "aab";
    QTest::newRow("overlapping") << "abab"
                                 << ""
                                 << "bab";
    QTest::newRow("longer than the text") << "abc"
                                          << ""
                                          << "abcd";
    // The plain pieces stand right beside É and ü, which take two bytes each in UTF-8, and must be
    // found without touching those bytes.
    QTest::newRow("beside accented letters") << "CAFÉ Zürich"
                                             << ""
                                             << "caf rich";
    QTest::newRow("accented word") << "CAFÉ Zürich"
                                   << ""
                                   << "café zürich";
    // The Kelvin sign takes three bytes but its lower case is the ASCII letter k, so a search for
    // plain letters cannot just skip the bytes beyond ASCII.
    QTest::newRow("Kelvin sign") << "5 \u212A"
                                 << ""
                                 << "5 k";
    // Unicode lowers this letter to an i followed by a combining dot. "i" and "stanbul" are
    // therefore both in the text, while "istanbul" in the next row is not, because the dot stands
    // between them.
    QTest::newRow("capital I with a dot") << "\u0130stanbul"
                                          << ""
                                          << "i stanbul";
    QTest::newRow("capital I with a dot, whole word") << "\u0130stanbul"
                                                      << ""
                                                      << "istanbul";
    QTest::newRow("Kelvin sign in the title") << ""
                                              << "\u212Aelvin"
                                              << "kelvin";
    QTest::newRow("emoji") << "Smile 🙂 and wave"
                           << ""
                           << "🙂 wave";
    QTest::newRow("Greek") << "ΛΌΓΟΣ"
                           << ""
                           << "λόγος";
}

void TestIndexSearch::matchesLoweredWordsInUtf8AsInDecodedText()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, query);
    // The terms are lowered here, before they reach the matcher, which receives the text and title
    // in their original case.
    const QStringList terms = query.toLower().split(u' ', Qt::SkipEmptyParts);
    // The reference: every term must be in the lowered text or in the lowered title. Different
    // terms may be found in different places, but one term may not run from the title into the
    // text.
    const bool decoded = std::all_of(terms.cbegin(), terms.cend(),
        [&](const QString &term) { return text.toLower().contains(term) || title.toLower().contains(term); });
    QCOMPARE(LoweredTermMatcher(terms).holdsEveryTerm(text.toUtf8(), title.toUtf8()), decoded);
}

void TestIndexSearch::preparesFullTextQueries_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("prepared");
    // FTS5 joins words with a blank between them by an implied AND, so dropping the word keeps the
    // meaning.
    QTest::newRow("AND") << "cats AND dogs"
                         << "cats dogs";
    // Inside quotes AND is a word of the phrase and has to stay; without it the phrase would match
    // other texts.
    QTest::newRow("phrase") << "\"a AND b\""
                            << "\"a AND b\"";
    QTest::newRow("lone quote") << "\""
                                << "\"";
    // Operators are upper case in FTS5, so this "and" is a word to search for and is kept.
    QTest::newRow("lower-case and") << "cats and dogs"
                                    << "cats and dogs";
}

void TestIndexSearch::preparesFullTextQueries()
{
    QFETCH(QString, query);
    QFETCH(QString, prepared);
    QCOMPARE(SearchQuery::prepareFTSQuery(query), prepared);
}

void TestIndexSearch::makesPlainSnippets_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("snippet");
    // "Hi" does not hold the word and the last sentence is too short, so the middle one is taken,
    // without its full stop.
    QTest::newRow("first long sentence") << "Hi. This sentence mentions alpha twice. alpha"
                                         << "alpha"
                                         << "This sentence mentions alpha twice";
    // The only sentence with the word is too short to serve, so the snippet is the start of the
    // text, here all of it.
    QTest::newRow("only a short one") << "Go alpha. x"
                                      << "alpha"
                                      << "Go alpha. x";
    // The text of 250 letters is cut after 200, and the three dots come on top of that length.
    QTest::newRow("cut at 200") << QString(250, u'a') << "a" << QString(200, u'a') + QStringLiteral("...");
    // The waving hand with its skin tone is two code points and four UTF-16 units but one visible
    // character. Of 201 such characters 200 are kept, so the cut counts what a reader sees and
    // does not split one.
    QTest::newRow("emoji count once") << QString(QStringLiteral("👋🏽")).repeated(201) << "x"
                                      << QString(QStringLiteral("👋🏽")).repeated(200) + QStringLiteral("...");
    // Without words to look for, the start of the text is used, with the blanks at both ends
    // removed.
    QTest::newRow("no terms") << "  Plain start of the text.  "
                              << ""
                              << "Plain start of the text.";
}

// Calls the snippet maker directly with a text and a query, so this test needs no index to be
// built.
void TestIndexSearch::makesPlainSnippets()
{
    QFETCH(QString, content);
    QFETCH(QString, query);
    QFETCH(QString, snippet);
    QCOMPARE(InMemoryContentSearch::createSimpleSnippet(content, query), snippet);
}

QTEST_GUILESS_MAIN(TestIndexSearch)
#include "tst_indexsearch.moc"
