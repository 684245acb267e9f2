// The pure scanners of the command line: whole-token Backspace, clickable tokens, Markdown
// runs, and the layering of formats.
#include "views/command/editor/BackspaceToken.h"
#include "views/command/editor/CommandTokenScanner.h"
#include "views/command/editor/LayeredFormats.h"
#include "views/command/editor/MarkdownScanner.h"

#include "TestSupport.h"

#include <QTest>

using Ranges = QList<Utf16Range>;
using Spans = QList<MarkdownSpan>;

// Feeds plain strings to the scanners and compares the exact ranges they return, with no editor or
// window involved. Most tests are pairs of a data table and a short function that runs one row;
// the rest count provider calls or check how LayeredFormats splits and clips its runs. A range is
// a start and a length in UTF-16 units, so an emoji outside the basic plane moves what follows by
// two. Lists are compared in order, which makes the order of the scanners' results part of what is
// checked.
class TestCommandScanners : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { TestSupport::prepareApplication(); }

    void backspaceToken_data();
    void backspaceToken();

    void tokens_data();
    void tokens();
    void namesAreAskedForOnlyWhenTheirCommandIsThere();

    void markdown_data();
    void markdown();

    void laterFormatsWinPropertyByProperty();
    void formatsAreClippedToTheText();
};

// The expected token is the range one Backspace would remove, and an empty optional means there is
// no token at the caret. A token counts when the caret touches either of its ends: for "/new_note
// hello" both caret 9 and caret 0 give {0, 9}.
void TestCommandScanners::backspaceToken_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<std::optional<Utf16Range>>("token");

    QTest::newRow("right after the token") << "/new_note hello" << 9 << std::optional(Utf16Range {0, 9});
    QTest::newRow("directly before the slash") << "/new_note hello" << 0 << std::optional(Utf16Range {0, 9});
    QTest::newRow("inside a word") << "/new_note hello" << 12 << std::optional<Utf16Range>();
    // Caret 9 is both the end of {0, 9} and the start of {9, 2}, so two tokens qualify and the one
    // starting at the caret wins.
    QTest::newRow("between two tokens takes the later") << "/new_note/x" << 9 << std::optional(Utf16Range {9, 2});
    // A slash needs no space before it here: "/daily" starts at 9 and runs 6 units to the caret at
    // 15.
    QTest::newRow("a slash inside a path") << "see notes/daily" << 15 << std::optional(Utf16Range {9, 6});
    QTest::newRow("hyphens belong to the token") << "a /my-cmd" << 9 << std::optional(Utf16Range {2, 7});
    QTest::newRow("a lone slash is no token") << "a / b" << 3 << std::optional<Utf16Range>();
    // The emoji takes units 0 and 1 and the space unit 2, so "/recent" covers 3 to 9 and the caret
    // behind it is 10. Counting characters instead would give a start of 2.
    QTest::newRow("after an emoji, in UTF-16 units") << "\U0001F4DD /recent" << 10 << std::optional(Utf16Range {3, 7});
}

void TestCommandScanners::backspaceToken()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(std::optional<Utf16Range>, token);
    QCOMPARE(BackspaceToken::find(text, caret), token);
}

// The templates and folders columns are what the two name providers will return. The parameters
// column holds matches of both kinds, since the scanner reports them in one list.
void TestCommandScanners::tokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("templates");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<Ranges>("commands");
    QTest::addColumn<Ranges>("parameters");
    QTest::addColumn<Ranges>("hashtags");

    const QStringList builtIn {"Default", "Meeting", "Daily Note"};
    QTest::newRow("command and template")
        << "/new_note $Meeting" << builtIn << QStringList() << Ranges {{0, 9}} << Ranges {{10, 8}} << Ranges {};
    QTest::newRow("hidden template") << "/new_note $Meeting" << QStringList {"Default"} << QStringList()
                                     << Ranges {{0, 9}} << Ranges {} << Ranges {};
    // A parameter has to stand behind its command; the same words in the other order leave
    // "$Meeting" as plain text.
    QTest::newRow("template before the command")
        << "$Meeting /new_note" << builtIn << QStringList() << Ranges {{9, 9}} << Ranges {} << Ranges {};
    QTest::newRow("nothing after the dollar")
        << "/new_note $" << builtIn << QStringList() << Ranges {{0, 9}} << Ranges {} << Ranges {};
    // "$All Folders" matches although the folder provider returns nothing, so that label does not
    // come from the vault's list. It is 12 units long because the space belongs to the name.
    QTest::newRow("all folders") << "/recent $All Folders" << QStringList() << QStringList() << Ranges {{0, 7}}
                                 << Ranges {{8, 12}} << Ranges {};
    QTest::newRow("vault folder") << "/recent $Projects" << QStringList() << QStringList {"Projects"} << Ranges {{0, 7}}
                                  << Ranges {{8, 9}} << Ranges {};
    QTest::newRow("unknown folder") << "/recent $Projects" << QStringList() << QStringList {"Archive"}
                                    << Ranges {{0, 7}} << Ranges {} << Ranges {};
    // The two questions have different answers: "abc/new_note" is not marked as a command, yet its
    // presence in the text still lets "$Meeting" at 13 count as a parameter.
    QTest::newRow("command glued to a word")
        << "abc/new_note $Meeting" << builtIn << QStringList() << Ranges {} << Ranges {{13, 8}} << Ranges {};
    QTest::newRow("hashtag with hyphen") << "#tag-one" << QStringList() << QStringList() << Ranges {} << Ranges {}
                                         << Ranges {{0, 8}};
    // The combining accent is a unit of its own and stays in the tag, so "#cafe" with it is 6
    // long. The second tag starts at 7 and stops before the comma.
    QTest::newRow("hashtags of any script, accents combined")
        << QString::fromUtf8("#cafe\u0301 #日本語,") << QStringList() << QStringList() << Ranges {} << Ranges {}
        << Ranges {{0, 6}, {7, 4}};
    QTest::newRow("hashtag glued to a word")
        << "a#b #c" << QStringList() << QStringList() << Ranges {} << Ranges {} << Ranges {{4, 2}};
    QTest::newRow("tokens after a line break")
        << "x\n/recent\n#t" << QStringList() << QStringList() << Ranges {{2, 7}} << Ranges {} << Ranges {{10, 2}};
    QTest::newRow("emoji before the tokens") << "\U0001F4DD /new_note $Default #idea" << builtIn << QStringList()
                                             << Ranges {{3, 9}} << Ranges {{13, 8}} << Ranges {{22, 5}};
    // No word boundary is needed after a name: "$Daily" is marked as 6 units and the "x" behind it
    // stays outside.
    QTest::newRow("name matches by prefix") << "/new_note $Dailyx" << QStringList {"Daily"} << QStringList()
                                            << Ranges {{0, 9}} << Ranges {{10, 6}} << Ranges {};
    // Order in the provider's list decides, not length. With "Daily" listed first the match is 6
    // units, where "$Daily Note" would have been 11.
    QTest::newRow("the first listed name wins over a longer one")
        << "/new_note $Daily Note" << QStringList {"Daily", "Daily Note"} << QStringList() << Ranges {{0, 9}}
        << Ranges {{10, 6}} << Ranges {};
    QTest::newRow("a name cut off by the end of the text")
        << "/new_note $Meet" << builtIn << QStringList() << Ranges {{0, 9}} << Ranges {} << Ranges {};
    // Parameters are grouped by kind, not sorted by position: the template at 31 precedes the
    // folder label at 8. Code that walks this list must not assume rising starts.
    QTest::newRow("templates come before folders")
        << "/recent $All Folders /new_note $Default" << builtIn << QStringList() << Ranges {{0, 7}, {21, 9}}
        << Ranges {{31, 8}, {8, 12}} << Ranges {};
    QTest::newRow("command inside a longer word enables templates")
        << "x/new_notes $Default" << builtIn << QStringList() << Ranges {} << Ranges {{12, 8}} << Ranges {};
    QTest::newRow("empty text") << "" << builtIn << QStringList() << Ranges {} << Ranges {} << Ranges {};
}

// The names go in as callbacks because the scanner decides itself whether to ask for them. Command
// ranges are compared first, so a wrong command shows up before the parameters that depend on it.
void TestCommandScanners::tokens()
{
    QFETCH(QString, text);
    QFETCH(QStringList, templates);
    QFETCH(QStringList, folders);
    QFETCH(Ranges, commands);
    QFETCH(Ranges, parameters);
    QFETCH(Ranges, hashtags);

    const CommandTokens tokens = CommandTokenScanner::scan(
        text, [&] { return templates; }, [&] { return folders; });
    QCOMPARE(tokens.commandRanges, commands);
    QCOMPARE(tokens.templateRanges, parameters);
    QCOMPARE(tokens.hashtagRanges, hashtags);
}

// Counts the provider calls, as a "$" word alone must not cause a read of the names. The first
// scan has "$Default" but no command and leaves both counters at 0; the second has /new_note and
// reads the templates once, the folders not at all.
void TestCommandScanners::namesAreAskedForOnlyWhenTheirCommandIsThere()
{
    int templateReads = 0;
    int folderReads = 0;
    const auto templates = [&] {
        ++templateReads;
        return QStringList {"Default"};
    };
    const auto folders = [&] {
        ++folderReads;
        return QStringList {"Projects"};
    };
    CommandTokenScanner::scan("plain words $Default", templates, folders);
    QCOMPARE(templateReads, 0);
    QCOMPARE(folderReads, 0);
    CommandTokenScanner::scan("/new_note $Default", templates, folders);
    QCOMPARE(templateReads, 1);
    QCOMPARE(folderReads, 0);
}

// A span is a rule, its range and, for headings, the level. Several spans may cover the same text,
// and their order in the list is part of the expectation.
void TestCommandScanners::markdown_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Spans>("spans");

    using R = MarkdownRule;
    QTest::newRow("heading level 1") << "# Title" << Spans {{R::headingMarker, {0, 1}, 1}, {R::headingText, {2, 5}, 1}};
    QTest::newRow("heading level 6") << "###### Word"
                                     << Spans {{R::headingMarker, {0, 6}, 6}, {R::headingText, {7, 4}, 6}};
    // The seventh sign rules out both a heading and a tag, so the line yields no span at all.
    QTest::newRow("seven signs are no heading") << "####### Word" << Spans {};
    QTest::newRow("no space: a tag, no heading") << "#word" << Spans {{R::tag, {0, 5}}};
    QTest::newRow("bold is not italic") << "**bold**" << Spans {{R::bold, {0, 8}}};
    QTest::newRow("italic with asterisks") << "*it*" << Spans {{R::italic, {0, 4}}};
    QTest::newRow("italic with underscores") << "_it_" << Spans {{R::italic, {0, 4}}};
    // Underscores inside a word still make a pair: the run from unit 5 to unit 10, "_case_", comes
    // out as italic.
    QTest::newRow("snake case") << "snake_case_name" << Spans {{R::italic, {5, 6}}};
    QTest::newRow("inline code") << "a `x` b" << Spans {{R::inlineCode, {2, 3}}};
    // Both code rules match. Inline code pairs the third opening backtick at 2 with the first
    // closing one at 6, giving {2, 5}, while the block covers all 9 units and comes after it.
    QTest::newRow("code block") << "```\nx\n```" << Spans {{R::inlineCode, {2, 5}}, {R::codeBlock, {0, 9}}};
    QTest::newRow("list marker") << "  - item\n+ two" << Spans {{R::listMarker, {2, 1}}, {R::listMarker, {9, 1}}};
    QTest::newRow("link text only") << "[text](http://x.org)" << Spans {{R::linkText, {1, 4}}};
    QTest::newRow("strikethrough") << "~~gone~~" << Spans {{R::strikethrough, {0, 8}}};
    QTest::newRow("emoji before a run") << "\U0001F600 **b**" << Spans {{R::bold, {3, 5}}};
}

void TestCommandScanners::markdown()
{
    QFETCH(QString, text);
    QFETCH(Spans, spans);
    QCOMPARE(MarkdownScanner::scan(text), spans);
}

// Three overlapping layers over 10 units are cut wherever the set of layers changes: underline
// alone on 0 to 3, underline and bold on 4 and 5, bold on 6 and 7, light on 8, bold again on 9. A
// later layer replaces just the properties it sets, so the bold run at 4 keeps its underline,
// while at 8 the weight goes from bold to light.
void TestCommandScanners::laterFormatsWinPropertyByProperty()
{
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat light;
    light.setFontWeight(QFont::Light);

    LayeredFormats layers(10);
    layers.add({0, 6}, underline);
    layers.add({4, 6}, bold);
    layers.add({8, 1}, light);
    const auto runs = layers.flatten();

    // Checked before the indexing below, since a shorter list would be read past its end.
    QCOMPARE(runs.size(), 5);
    QCOMPARE(std::pair(runs[0].start, runs[0].length), std::pair(0, 4));
    QVERIFY(runs[0].format.fontUnderline());
    QCOMPARE(std::pair(runs[1].start, runs[1].length), std::pair(4, 2));
    QVERIFY(runs[1].format.fontUnderline());
    QCOMPARE(runs[1].format.fontWeight(), int(QFont::Bold));
    QCOMPARE(std::pair(runs[2].start, runs[2].length), std::pair(6, 2));
    QVERIFY(!runs[2].format.fontUnderline());
    QCOMPARE(std::pair(runs[3].start, runs[3].length), std::pair(8, 1));
    QCOMPARE(runs[3].format.fontWeight(), int(QFont::Light));
    QCOMPARE(std::pair(runs[4].start, runs[4].length), std::pair(9, 1));
    QCOMPARE(runs[4].format.fontWeight(), int(QFont::Bold));
}

// With 5 units of text, {3, 10} is cut to {3, 2}, {7, 2} lies wholly behind the end and vanishes,
// and the empty range adds no run.
void TestCommandScanners::formatsAreClippedToTheText()
{
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    LayeredFormats layers(5);
    layers.add({3, 10}, bold);
    layers.add({7, 2}, bold);
    layers.add({}, bold);
    const auto runs = layers.flatten();
    QCOMPARE(runs.size(), 1);
    QCOMPARE(std::pair(runs[0].start, runs[0].length), std::pair(3, 2));
}

// Creates no QApplication, which suffices for strings and format values. A test that builds a
// widget here would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestCommandScanners)
#include "tst_commandscanners.moc"
