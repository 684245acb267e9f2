// The text-cleaning pipeline: every step seen through the cleaned text, tags and word count it gives.
#include "index/text/ContentProcessor.h"

#include <QTest>
#include <algorithm>

namespace {
// QSet has no fixed order, so the entries are sorted before they are joined; the tags project and
// my_tag give "my_tag,project" in every run. An empty set gives an empty string, which is what the
// rows without tags expect.
QString sortedJoined(const QSet<QString> &set)
{
    QStringList list(set.cbegin(), set.cend());
    std::sort(list.begin(), list.end());
    return list.join(u',');
}
} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot that has the same
// name plus "_data". The tests share no state, since processContent is called on the class with
// nothing but a text.
class TestContentProcessor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleansEachMarkdownConstruct_data();
    void cleansEachMarkdownConstruct();
    void extractsFencedCodeBlocks();
    void keepsCodeBlocksInNoteOrder();
    void collectsWikiLinkTargetsOutsideCode();
    void cleansALargeNote();
};

// Each row holds a note text, the cleaned text, the tags sorted and joined by commas, and the word
// count. The column names are looked up as strings by QFETCH and QTEST, so a renamed column must
// change there too.
void TestContentProcessor::cleansEachMarkdownConstruct_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleaned");
    QTest::addColumn<QString>("hashtags");
    QTest::addColumn<int>("wordCount");

    QTest::newRow("heading and bold") << "# Title\n\nSome **bold** text"
                                      << "Title Some bold text"
                                      << "" << 4;
    // The whole block, fences included, shrinks to the one placeholder "[code]", which counts as a
    // single word.
    QTest::newRow("fenced block only") << "```text\nlet a = 1\n```"
                                       << "[code]"
                                       << "" << 1;
    // Without a closing fence nothing matches as a block, so the backticks stay in the text and
    // count as a word of their own, which makes three.
    QTest::newRow("unterminated fence stays text") << "```\nunclosed code"
                                                   << "``` unclosed code"
                                                   << "" << 3;
    QTest::newRow("inline code unwrapped") << "Use `npm test` now"
                                           << "Use npm test now"
                                           << "" << 4;
    // Both words are kept so that a search finds the note by either; the alias comes first, then
    // the target.
    QTest::newRow("wiki link with alias keeps both words") << "[[Target|Alias]]"
                                                           << "Alias Target"
                                                           << "" << 2;
    QTest::newRow("wiki link") << "see [[Target]]."
                               << "see Target."
                               << "" << 2;
    // Only the double brackets go. The exclamation mark stays in front of the name, and both
    // together count as one word.
    QTest::newRow("embed after wiki-link step") << "![[picture.png]]"
                                                << "!picture.png"
                                                << "" << 1;
    QTest::newRow("markdown link") << "See [the docs](notes/setup.md)"
                                   << "See the docs"
                                   << "" << 3;
    QTest::newRow("image with label") << "![label](a.png)"
                                      << "!label"
                                      << "" << 1;
    // With no label the whole image goes, its exclamation mark included, while the row above keeps
    // "!label". The two blanks left around it collapse into one.
    QTest::newRow("image without label") << "x ![](a.png) y"
                                         << "x y"
                                         << "" << 2;
    QTest::newRow("block reference") << "Text ^abc-1"
                                     << "Text"
                                     << "" << 1;
    // The tag keeps its underscore, "my_tag", although the cleaned text reads "#mytag", so tags
    // must be collected before the emphasis marks are dropped. A # right after a letter or a slash
    // begins no tag, and tags are stored in lower case.
    QTest::newRow("hashtags before emphasis removal") << "#Project and #my_tag and C#sharp and a/#b"
                                                      << "#Project and #mytag and C#sharp and a/#b"
                                                      << "my_tag,project" << 7;
    // Letters of any script belong to a tag, and the é before "#no" keeps that from being one,
    // just as the C does in "C#sharp". The comma ends the first tag.
    QTest::newRow("hashtags of any script")
        << QString::fromUtf8("#Straße, #日本語 and é#no") << QString::fromUtf8("#Straße, #日本語 and é#no")
        << QString::fromUtf8("straße,日本語") << 4;
    QTest::newRow("hashtag in bold") << "**#bold** tag"
                                     << "#bold tag"
                                     << "bold" << 2;
    QTest::newRow("hashtag in inline code counts") << "`code #in`"
                                                   << "code #in"
                                                   << "in" << 2;
    QTest::newRow("emphasis marks") << "snake_case *em* __u__ ~~strike~~"
                                    << "snakecase em u strike"
                                    << "" << 4;
    // A line of three dashes vanishes as a rule and adds no word; the next row shows that two
    // dashes are ordinary text.
    QTest::newRow("rule of dashes") << "a\n---\nb"
                                    << "a b"
                                    << "" << 2;
    QTest::newRow("two dashes stay") << "--"
                                     << "--"
                                     << "" << 1;
    QTest::newRow("numbered item") << "1. first"
                                   << "first"
                                   << "" << 1;
    QTest::newRow("indented numbered item") << "   12. twelfth"
                                            << "twelfth"
                                            << "" << 1;
    QTest::newRow("quote") << "> quoted\n>tight"
                           << "quoted tight"
                           << "" << 2;
    QTest::newRow("indented bullet") << "  - item\n+ plus"
                                     << "item plus"
                                     << "" << 2;
    // Without a blank after it the # belongs to a tag and stays, while the six # before "six" are
    // a heading mark and go.
    QTest::newRow("heading needs a blank") << "#tag\n###### six"
                                           << "#tag six"
                                           << "tag" << 2;
    QTest::newRow("crlf line ends") << "a\r\n- b\r\n"
                                    << "a b"
                                    << "" << 2;
    // Blank input must give zero words, not one empty word.
    QTest::newRow("blanks and line breaks only") << " \n\t \n"
                                                 << ""
                                                 << "" << 0;
    QTest::newRow("empty") << ""
                           << ""
                           << "" << 0;
    QTest::newRow("emoji and right-to-left text") << "שלום 🙂 #עברית"
                                                  << "שלום 🙂 #עברית"
                                                  << "עברית" << 3;
}

// The text is processed once and its three results are compared with their columns. QTEST leaves
// the function at the first mismatch, so a wrong cleaned text hides the tags and the count of that
// row.
void TestContentProcessor::cleansEachMarkdownConstruct()
{
    QFETCH(QString, text);
    const ContentProcessor::ProcessedContent result = ContentProcessor::processContent(text);
    QTEST(result.cleanedContent, "cleaned");
    QTEST(sortedJoined(result.hashtags), "hashtags");
    QTEST(result.wordCount, "wordCount");
}

void TestContentProcessor::extractsFencedCodeBlocks()
{
    const auto withLanguage = ContentProcessor::processContent(QStringLiteral("```text\nlet a = 1\n```"));
    QCOMPARE(withLanguage.codeBlocks.size(), 1);
    QCOMPARE(withLanguage.codeBlocks[0].language, std::optional<QString>(QStringLiteral("text")));
    // The content runs from the line after the opening fence up to the closing one, so it keeps
    // its last line break.
    QCOMPARE(withLanguage.codeBlocks[0].content, QStringLiteral("let a = 1\n"));
    // Lines count from 1 and include both fences, hence 1 to 3 for this block. The parentheses
    // around the range are needed because the macro would split its arguments at the comma inside
    // the braces.
    QCOMPARE(withLanguage.codeBlocks[0].lineRange, (ContentProcessor::LineRange {1, 3}));

    const auto withoutLanguage = ContentProcessor::processContent(QStringLiteral("```\nx\n```"));
    QCOMPARE(withoutLanguage.codeBlocks.size(), 1);
    QVERIFY(!withoutLanguage.codeBlocks[0].language.has_value());

    // A blank between the fence and the word keeps the block from matching.
    QVERIFY(ContentProcessor::processContent(QStringLiteral("``` js\nx\n```")).codeBlocks.isEmpty());
}

void TestContentProcessor::keepsCodeBlocksInNoteOrder()
{
    const auto result = ContentProcessor::processContent(QStringLiteral("a\n```js\none\n```\nb\n```py\ntwo\n```"));
    QCOMPARE(result.cleanedContent, QStringLiteral("a [code] b [code]"));
    QCOMPARE(result.codeBlocks.size(), 2);
    QCOMPARE(result.codeBlocks[0].language, std::optional<QString>(QStringLiteral("js")));
    QCOMPARE(result.codeBlocks[0].lineRange, (ContentProcessor::LineRange {2, 4}));
    QCOMPARE(result.codeBlocks[1].language, std::optional<QString>(QStringLiteral("py")));
    QCOMPARE(result.codeBlocks[1].lineRange, (ContentProcessor::LineRange {6, 8}));
}

void TestContentProcessor::collectsWikiLinkTargetsOutsideCode()
{
    const auto result = ContentProcessor::processContent(
        QStringLiteral("[[Target|Alias]] and [[ Other Note ]] and ![[picture.png]]\n```\n[[InCode]]\n```"));
    // Only the target is kept of a link with an alias, blanks inside the brackets stay, an embed
    // counts as a link and the link inside the fence does not. The blank sorts before letters, so
    // " Other Note " comes first.
    QCOMPARE(sortedJoined(result.wikiLinks), QStringLiteral(" Other Note ,Target,picture.png"));
}

void TestContentProcessor::cleansALargeNote()
{
    // A few megabytes stand in for the largest notes; the pipeline must stay linear.
    const QString paragraph
        = QStringLiteral("## Part\n- item with **bold** and [[Link|alias]] #tag\n`code` text\n\n```\nx\n```\n");
    QString text;
    for (int i = 0; i < 50000; ++i)
        text += paragraph;
    QVERIFY(text.size() > 3'000'000);
    const auto result = ContentProcessor::processContent(text);
    // Each paragraph leaves eleven words: Part, item, with, bold, and, alias, Link, #tag, code,
    // text and [code].
    QCOMPARE(result.wordCount, 50000 * 11);
    QCOMPARE(sortedJoined(result.hashtags), QStringLiteral("tag"));
    QVERIFY(result.cleanedContent.startsWith(
        QStringLiteral("Part item with bold and alias Link #tag code text [code] Part")));
    QCOMPARE(result.codeBlocks.size(), 50000);
    QCOMPARE(result.codeBlocks.last().lineRange, (ContentProcessor::LineRange {349998, 350000}));
}

QTEST_GUILESS_MAIN(TestContentProcessor)
#include "tst_contentprocessor.moc"
