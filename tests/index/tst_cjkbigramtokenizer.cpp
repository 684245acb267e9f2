// The full-text tokenizer on a real FTS5 table: which texts a query finds and which characters its
// matches mark, for Chinese, Japanese and Korean runs, the spaced scripts around them, and both mixed.
#include "TestSupport.h"
#include "index/store/SqliteConnection.h"

#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

// Each test and data row starts on an empty table, which init() drops and creates again in one
// database file. A row inserts its text and compares marked() with a string that has brackets
// around the matches, so one comparison covers both whether the query matches and where the match
// begins and ends. The last test reads order and snippets directly instead. cjk_bigram is not
// built into FTS5, so it has to be registered with the connection before the table can be created.
class TestCjkBigramTokenizer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void findsAndMarksWords_data();
    void findsAndMarksWords();
    void ranksAndSnipsCharactersAsTokens();

private:
    void insert(const QString &text);
    // The table's text with every match of the query in brackets, for each matching row; "|" between.
    QString marked(const QString &query);

    // Declared before the connection, so the connection is destroyed before the folder holding its
    // database is removed.
    QTemporaryDir m_folder;
    SqliteConnection m_connection;
};

void TestCjkBigramTokenizer::initTestCase()
{
    TestSupport::prepareApplication();
}

void TestCjkBigramTokenizer::init()
{
    QVERIFY(m_connection.open(m_folder.filePath(QStringLiteral("tokens.db"))));
    // porter wraps the tokenizer named after it and stems the tokens it hands over, which is why
    // the rows on stemming belong here. The drop is needed because the file outlives the single
    // test.
    QCOMPARE(m_connection.execute("DROP TABLE IF EXISTS t;\n"
                                  "CREATE VIRTUAL TABLE t USING fts5(x, tokenize = 'porter cjk_bigram');"),
        SQLITE_OK);
}

void TestCjkBigramTokenizer::insert(const QString &text)
{
    SqliteStatement statement(m_connection, "INSERT INTO t(x) VALUES (?1)");
    statement.bindText(1, text);
    QCOMPARE(statement.step(), SQLITE_DONE);
}

// Failures come back as text in angle brackets, so they appear in the failed comparison. No
// matching row gives an empty string.
QString TestCjkBigramTokenizer::marked(const QString &query)
{
    SqliteStatement statement(m_connection, "SELECT highlight(t, 0, '[', ']') FROM t WHERE t MATCH ?1 ORDER BY rowid");
    if (!statement.isValid())
        return QStringLiteral("<invalid: %1>").arg(m_connection.errorMessage());
    statement.bindText(1, query);
    QStringList rows;
    int result = SQLITE_ROW;
    while ((result = statement.step()) == SQLITE_ROW)
        rows.append(statement.columnText(0));
    // The query is bound, not part of the SQL, so a malformed MATCH expression surfaces while
    // stepping, not when the statement is prepared.
    if (result != SQLITE_DONE)
        return QStringLiteral("<error: %1>").arg(m_connection.errorMessage());
    return rows.join(u'|');
}

void TestCjkBigramTokenizer::findsAndMarksWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expected"); // empty: the query finds nothing

    const QString chinese = QStringLiteral("我们的笔记软件很好用，会议记录也在这里。");
    QTest::newRow("chinese word inside a sentence")
        << chinese << "笔记" << QStringLiteral("我们的[笔记]软件很好用，会议记录也在这里。");
    QTest::newRow("two words") << chinese << "笔记 会议"
                               << QStringLiteral("我们的[笔记]软件很好用，[会议]记录也在这里。");
    // Neighbouring matched characters share one pair of brackets instead of getting a pair for
    // each piece.
    QTest::newRow("four characters") << chinese << "会议记录"
                                     << QStringLiteral("我们的笔记软件很好用，[会议记录]也在这里。");
    // Found at both places, inside two different words, with the neighbouring characters left
    // unmarked.
    QTest::newRow("one character") << chinese << "记" << QStringLiteral("我们的笔[记]软件很好用，会议[记]录也在这里。");
    // No character of the run follows it to form a pair, so it needs a case of its own.
    QTest::newRow("one character ending its run")
        << chinese << "里" << QStringLiteral("我们的笔记软件很好用，会议记录也在这[里]。");
    QTest::newRow("characters out of order") << chinese << "记笔" << QString();
    // The two characters are neighbours but for the comma, which ends the run.
    QTest::newRow("across punctuation") << chinese << "用会" << QString();
    // The blank ends a run too, but within a phrase it does not part the words, and the mark spans
    // it.
    QTest::newRow("quoted phrase across a blank")
        << QStringLiteral("笔记 会议") << "\"笔记 会议\"" << QStringLiteral("[笔记 会议]");
    QTest::newRow("prefix") << chinese << "软*" << QStringLiteral("我们的笔记[软]件很好用，会议记录也在这里。");

    QTest::newRow("kanji") << QStringLiteral("東京都に住んでいます。") << "東京"
                           << QStringLiteral("[東京]都に住んでいます。");
    QTest::newRow("hiragana") << QStringLiteral("東京都に住んでいます。") << "います"
                              << QStringLiteral("東京都に住んで[います]。");
    QTest::newRow("katakana with the prolonged sound mark")
        << QStringLiteral("データベースを作成する") << "データベース" << QStringLiteral("[データベース]を作成する");
    // The Latin word ends where the kana begins, though no blank stands between; の belongs to
    // neither query word and stays unmarked.
    QTest::newRow("latin glued to kana") << QStringLiteral("Qt6の使い方") << "qt6 使い方"
                                         << QStringLiteral("[Qt6]の[使い方]");
    // The selector lies outside the 16-bit range, so it takes two units in a QString; the mark
    // must neither split it nor shift because of it.
    QTest::newRow("variation selector stays with its ideograph")
        << QStringLiteral("葛\U000E0100飾区の地図") << "葛\U000E0100飾" << QStringLiteral("[葛\U000E0100飾]区の地図");

    QTest::newRow("korean word with its particle")
        << QStringLiteral("노트를 정리했다") << "노트" << QStringLiteral("[노트]를 정리했다");
    QTest::newRow("korean syllable") << QStringLiteral("노트를 정리했다") << "를"
                                     << QStringLiteral("노트[를] 정리했다");

    const QString mixed = QStringLiteral("Meeting notes: 会议记录 for the café team");
    QTest::newRow("latin and chinese") << mixed << "meeting 会议"
                                       << QStringLiteral("[Meeting] notes: [会议]记录 for the café team");
    QTest::newRow("stemming as before") << QStringLiteral("running meetings") << "run meeting"
                                        << QStringLiteral("[running] [meetings]");
    // The query matches without the accent, while the marked text keeps it, as highlight() returns
    // the stored text.
    QTest::newRow("diacritics as before")
        << mixed << "cafe" << QStringLiteral("Meeting notes: 会议记录 for the [café] team");
    QTest::newRow("other alphabets as before")
        << QStringLiteral("Встреча в Москве") << "москве" << QStringLiteral("Встреча в [Москве]");
}

void TestCjkBigramTokenizer::findsAndMarksWords()
{
    QFETCH(QString, text);
    QFETCH(QString, query);
    QFETCH(QString, expected);
    insert(text);
    // For rows that find nothing, a null QString compares equal to the empty one marked() returns.
    QCOMPARE(marked(query), expected);
}

// Each character counts once towards a note's length, so a short note outranks a long one; a snippet
// of a long run keeps whole characters and marks the word inside it.
void TestCjkBigramTokenizer::ranksAndSnipsCharactersAsTokens()
{
    // The long note goes in first, so insertion order would fail the check. It has 40 × 4 + 10 =
    // 170 characters without punctuation, against 4 in the short one.
    insert(QString(QStringLiteral("天气很好。")).repeated(40) + QStringLiteral("今天的会议记录在这里"));
    insert(QStringLiteral("会议记录"));
    // bm25() gives better matches smaller values, so ascending order puts the best first. The 8 is
    // the snippet's limit in tokens.
    SqliteStatement statement(m_connection,
        "SELECT x, snippet(t, 0, '<mark>', '</mark>', '...', 8) FROM t WHERE t MATCH ?1 ORDER BY bm25(t)");
    statement.bindText(1, QStringLiteral("会议"));
    QCOMPARE(statement.step(), SQLITE_ROW);
    QCOMPARE(statement.columnText(0), QStringLiteral("会议记录"));
    QCOMPARE(statement.columnText(1), QStringLiteral("<mark>会议</mark>记录"));
    QCOMPARE(statement.step(), SQLITE_ROW);
    // Eight characters, 今天的会议记录在, fill the limit of eight tokens, with dots where text was cut on
    // either side. The short note above fits whole and has none.
    QCOMPARE(statement.columnText(1), QStringLiteral("...今天的<mark>会议</mark>记录在..."));
    QCOMPARE(statement.step(), SQLITE_DONE);
}

QTEST_GUILESS_MAIN(TestCjkBigramTokenizer)
#include "tst_cjkbigramtokenizer.moc"
