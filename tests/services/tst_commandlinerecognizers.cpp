/*
 * Pins down how the command line recognisers read a line of text: the command, dollar parameter or
 * hashtag being typed, the template names to highlight or strip, and which name a line holds. Most
 * tests are pairs: a slot ending in _data fills a table and the slot with the matching name runs
 * once per row, fetching the cells by column name. Expected optionals travel through the tables as
 * text and are turned back by fromTable. The remaining tests build their own name lists or long
 * lines and compare results directly. Apart from constants, the tests share no state, so their
 * order does not matter.
 */
#include "services/CommandLineRecognizers.h"

#include <QTest>

using namespace CommandLineRecognizers;

namespace {
// No name here is the start of another, so list order cannot affect the rows that use it; rows
// about precedence bring their own lists. "Daily Note" covers names with a blank inside.
const QStringList templateNames {QStringLiteral("Default"), QStringLiteral("Meeting"), QStringLiteral("Daily Note")};
const QString commandNewNote = QStringLiteral("/new_note");
const QString commandRecent = QStringLiteral("/recent");

// "none" in the tables stands for no result.
std::optional<QString> fromTable(const QString &cell)
{
    // An empty cell becomes an optional holding an empty string, which is not equal to no result.
    return cell == QLatin1String("none") ? std::nullopt : std::optional<QString>(cell);
}

QString emoji()
{
    // This code point lies above U+FFFF, so it takes two UTF-16 units in a QString and shifts
    // every later position by two, not one.
    return QString::fromUtf8("\U0001F4DD");
}
} // namespace

// QtTest finds the table for a test by appending _data to the slot name, so both slots of a pair
// must be renamed together.
class TestCommandLineRecognizers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commandInput_data();
    void commandInput();
    void templateInput_data();
    void templateInput();
    void folderInput_data();
    void folderInput();
    void hashtagInput_data();
    void hashtagInput();
    void highlightedRanges_data();
    void highlightedRanges();
    void removeParameters_data();
    void removeParameters();
    void validTemplate_data();
    void validTemplate();
    void namesWithMetacharactersAreLiteral();
    void longestNameWins();
    void firstDollarParameter_data();
    void firstDollarParameter();
    void longLinesStayQuick();
};

void TestCommandLineRecognizers::commandInput_data()
{
    // Cells are streamed in the order the columns are added, and QFETCH needs the same names and
    // types.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("lone slash") << "/"
                                << "/";
    QTest::newRow("partial") << "/new"
                             << "/new";
    // A blank after the word ends the command. This recogniser reports that as an empty string, so
    // the table uses "" and not "none".
    QTest::newRow("trailing space") << "/new "
                                    << "";
    QTest::newRow("trailing line break") << "/new\n"
                                         << "";
    QTest::newRow("after other words") << "see /rec"
                                       << "/rec";
    // A slash counts at the start of the text or after a blank such as a space or tab. A letter or
    // an emoji right before it rules it out.
    QTest::newRow("slash inside a word") << "a/b"
                                         << "";
    QTest::newRow("after a tab") << "x\t/re"
                                 << "/re";
    QTest::newRow("after an emoji") << emoji() + "/re"
                                    << "";
    QTest::newRow("ends with a tab") << "/re\t"
                                     << "";
}

void TestCommandLineRecognizers::commandInput()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(currentCommandInput(text), expected);
}

// The result runs from the last dollar to the end of the text, dollar included, and exists only
// while the parameter is unfinished and the line holds the given command.
void TestCommandLineRecognizers::templateInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "none";
    QTest::newRow("being typed") << "/new_note  $Def"
                                 << "$Def";
    QTest::newRow("complete") << "/new_note  $Default"
                              << "none";
    QTest::newRow("complete, more words") << "/new_note  $Default more"
                                          << "none";
    // "Daily N" begins "Daily Note", yet text after a blank finishes the input, so a name with a
    // blank is no longer reported once its second word is begun.
    QTest::newRow("finished by a second word") << "/new_note  $Daily N"
                                               << "none";
    // A line break at the very end does not finish the parameter and is returned with it; the next
    // row shows that one followed by text does.
    QTest::newRow("line break kept") << "/new_note  $Mee\n"
                                     << "$Mee\n";
    QTest::newRow("line break inside finishes") << "/new_note  $Meet\nx"
                                                << "none";
    QTest::newRow("no command") << "$Mee"
                                << "none";
    QTest::newRow("lone dollar") << "/new_note  $"
                                 << "$";
    QTest::newRow("no dollar") << "/new_note"
                               << "none";
    // "Meeting" is complete only when the word ends there. The extra "s" makes this an unfinished,
    // unknown name, so it is still reported.
    QTest::newRow("plural is no template") << "/new_note  $Meetings"
                                           << "$Meetings";
    QTest::newRow("last dollar counts") << "/new_note $a  $Me"
                                        << "$Me";
}

void TestCommandLineRecognizers::templateInput()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(currentParameterInput(text, commandNewNote, ParameterNames(templateNames)), fromTable(expected));
}

void TestCommandLineRecognizers::folderInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("default folder") << "/recent  $All Folders"
                                    << "none";
    QTest::newRow("being typed") << "/recent  $Doc"
                                 << "$Doc";
    QTest::newRow("complete folder") << "/recent  $Docs"
                                     << "none";
    // The test passes the /recent command, so a dollar on a /new_note line yields nothing even
    // though "$Doc" is unfinished.
    QTest::newRow("template line") << "/new_note  $Doc"
                                   << "none";
    QTest::newRow("lone dollar") << "/recent  $"
                                 << "$";
}

void TestCommandLineRecognizers::folderInput()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const ParameterNames folders(QStringList {QStringLiteral("All Folders"), QStringLiteral("Docs")});
    QCOMPARE(currentParameterInput(text, commandRecent, folders), fromTable(expected));
}

void TestCommandLineRecognizers::hashtagInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "none";
    QTest::newRow("lone hash") << "#"
                               << "#";
    QTest::newRow("being typed") << "#pro"
                                 << "#pro";
    QTest::newRow("finished by space") << "#pro "
                                       << "none";
    QTest::newRow("finished by comma") << "#pro,"
                                       << "none";
    QTest::newRow("finished by question mark") << "#pro?"
                                               << "none";
    // A hash directly after a letter does not begin a tag; it needs the start of the text, a space
    // or a line break before it.
    QTest::newRow("inside a word") << "C#"
                                   << "none";
    QTest::newRow("between letters") << "a#b"
                                     << "none";
    QTest::newRow("last hash counts") << "x #a #b"
                                      << "#b";
    // A blank finishes a tag only once the tag has a character. Here it follows the hash at once,
    // so the whole rest of the text is returned.
    QTest::newRow("heading") << "# Heading"
                             << "# Heading";
    QTest::newRow("line break after tag kept") << "#pro\n"
                                               << "#pro\n";
    QTest::newRow("after a line break") << "x\n#to"
                                        << "#to";
    // The accent is a separate code point after the "e". It has to count as part of the word, or
    // the tag would end before it.
    QTest::newRow("combining mark stays in the tag")
        << QString::fromUtf8("#cafe\u0301") << QString::fromUtf8("#cafe\u0301");
    QTest::newRow("combining mark, finished") << QString::fromUtf8("#cafe\u0301 ") << "none";
    // Letters outside Latin count as tag characters too, so the comma after them finishes the tag
    // just as in "#pro,".
    QTest::newRow("other script, finished") << QString::fromUtf8("#日本語,") << "none";
}

void TestCommandLineRecognizers::hashtagInput()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(currentHashtagInput(text), fromTable(expected));
}

void TestCommandLineRecognizers::highlightedRanges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    // Holds location and length in turn for each range, in UTF-16 units, with the dollar counted:
    // "  $Meeting" gives 2 and 1 + 7 = 8.
    QTest::addColumn<QList<qsizetype>>("locationsAndLengths");
    QTest::newRow("after two spaces") << "  $Meeting" << templateNames << QList<qsizetype> {2, 8};
    // One space before the dollar is not enough after an ordinary word, but is enough after a word
    // starting with a slash, as a later row shows.
    QTest::newRow("after one space and a word") << "x $Meeting" << templateNames << QList<qsizetype> {};
    QTest::newRow("at the start") << "$Meeting" << templateNames << QList<qsizetype> {};
    QTest::newRow("unknown name") << "/new_note  $Other" << templateNames << QList<qsizetype> {};
    QTest::newRow("command line") << "/new_note  $Meeting notes" << templateNames << QList<qsizetype> {11, 8};
    QTest::newRow("after a slash word and one space")
        << "/new_note $Meeting" << templateNames << QList<qsizetype> {10, 8};
    // Highlighting does not ask for the end of a word, so the first 8 units are marked.
    // checkForValidTemplate and longestNamedIn are stricter and refuse a longer word.
    QTest::newRow("prefix of a longer word") << "  $Meetingroom" << templateNames << QList<qsizetype> {2, 8};
    // List order decides here, not length: "Daily" comes first, so the range is the dollar plus 5
    // letters. Compare longestNameWins.
    QTest::newRow("first listed name wins")
        << "  $Daily Note" << QStringList {QStringLiteral("Daily"), QStringLiteral("Daily Note")}
        << QList<qsizetype> {2, 6};
    // The emoji takes units 0 and 1 and the spaces 2 and 3, which puts the dollar at 4.
    QTest::newRow("emoji counts two units") << emoji() + "  $Meeting" << templateNames << QList<qsizetype> {4, 8};
    // The command fills units 0 to 8, so the first dollar is at 11. That parameter ends before 19,
    // and two more spaces put the second dollar at 21.
    QTest::newRow("two parameters") << "/new_note  $Default  $Meeting" << templateNames
                                    << QList<qsizetype> {11, 8, 21, 8};
    QTest::newRow("last unit") << "  $" << templateNames << QList<qsizetype> {};
    QTest::newRow("only dollars") << "$$$$" << templateNames << QList<qsizetype> {};
}

void TestCommandLineRecognizers::highlightedRanges()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QFETCH(QList<qsizetype>, locationsAndLengths);
    QList<qsizetype> actual;
    // Flattens the ranges into the layout of the table column; no ranges leave the list empty.
    for (const Utf16Range &range : highlightedTemplateRanges(text, names))
        actual << range.location << range.length;
    QCOMPARE(actual, locationsAndLengths);
}

void TestCommandLineRecognizers::removeParameters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("expected");
    // The blanks before the parameter go with it while the one after it stays, so the remaining
    // words are still separated by a single space.
    QTest::newRow("parameter and its spaces") << "/new_note  $Meeting hello" << templateNames << "/new_note hello";
    // Trimming takes spaces from both ends but stops at the line break, so the space before the
    // break survives as well.
    QTest::newRow("no parameter, blanks trimmed") << "  plain text \n " << templateNames << "plain text \n";
    // Removing "  $Daily" leaves " Note", and the final trim drops its leading space.
    QTest::newRow("first listed name only")
        << "  $Daily Note" << QStringList {QStringLiteral("Daily"), QStringLiteral("Daily Note")} << "Note";
    QTest::newRow("after an emoji") << emoji() + "  $Meeting x" << templateNames << emoji() + " x";
    QTest::newRow("line breaks before it go too") << "/new_note\n  $Meeting" << templateNames << "/new_note";
    QTest::newRow("two parameters") << "/new_note  $Default  $Meeting end" << templateNames << "/new_note end";
}

void TestCommandLineRecognizers::removeParameters()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QFETCH(QString, expected);
    QCOMPARE(removeTemplateParameters(text, names), expected);
}

// Leading blanks are skipped, then a dollar and a listed name must follow in the same case, ended
// by a blank, a line break or the end of the text. No command is needed.
void TestCommandLineRecognizers::validTemplate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("leading blanks, more words") << "  $Meeting rest" << true;
    QTest::newRow("exact") << "$Meeting" << true;
    QTest::newRow("longer word") << "$Meetingx" << false;
    QTest::newRow("other case") << "$meeting" << false;
    QTest::newRow("no dollar") << "Meeting" << false;
    QTest::newRow("line break after") << "$Meeting\nx" << true;
    QTest::newRow("name with a space") << "$Daily Note" << true;
    QTest::newRow("lone dollar") << "$" << false;
}

void TestCommandLineRecognizers::validTemplate()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(checkForValidTemplate(text, templateNames), expected);
}

// Template names are free text and may contain characters special to a regular expression. They
// must match only as written.
void TestCommandLineRecognizers::namesWithMetacharactersAreLiteral()
{
    const QStringList names {QStringLiteral("C++ (draft)"), QStringLiteral("a.b*")};
    const ParameterNames parameters(names);
    QVERIFY(parameters.anyStandsIn(QStringLiteral("/new_note  $C++ (draft)")));
    QVERIFY(parameters.anyStandsIn(QStringLiteral("/new_note  $a.b* x")));
    // Read as a pattern, "a.b*" would match "axbb", so this fails if the names are ever used
    // unescaped.
    QVERIFY(!parameters.anyStandsIn(QStringLiteral("/new_note  $axbb x")));
    QVERIFY(!parameters.anyStandsIn(QStringLiteral("/new_note  $C (draft)")));
    QCOMPARE(
        currentParameterInput(QStringLiteral("/new_note  $C++ (draft)"), commandNewNote, parameters), std::nullopt);
    QCOMPARE(highlightedTemplateRanges(QStringLiteral("  $a.b* x"), names).size(), 1);
    QVERIFY(checkForValidTemplate(QStringLiteral("$C++ (draft) x"), names));
}

void TestCommandLineRecognizers::longestNameWins()
{
    // The results below are indexes into this list. The longest name stands neither first nor
    // last, so a choice by position would be noticed.
    const ParameterNames parameters(
        QStringList {QStringLiteral("Meeting"), QStringLiteral("Meeting Notes"), QStringLiteral("Meet")});
    // Both "Meeting" and "Meeting Notes" fit here; the longer one at index 1 is chosen.
    QCOMPARE(parameters.longestNamedIn(QStringLiteral("/new_note  $Meeting Notes today")), 1);
    QCOMPARE(parameters.longestNamedIn(QStringLiteral("/new_note  $Meeting today")), 0);
    QCOMPARE(parameters.longestNamedIn(QStringLiteral("/new_note  $Meetings")), std::nullopt);
    // A hyphen or a combining mark continues the word, so no name ends here, while a comma or full
    // stop ends it.
    QCOMPARE(parameters.longestNamedIn(QStringLiteral("/new_note  $Meeting-room")), std::nullopt);
    QCOMPARE(parameters.longestNamedIn(QString::fromUtf8("/new_note  $Meeting\u0301")), std::nullopt);
    QCOMPARE(parameters.longestNamedIn(QStringLiteral("/new_note  $Meeting, agenda")), 0);
    QCOMPARE(parameters.longestNamedIn(QStringLiteral("/new_note  $Meeting Notes.")), 1);
    QCOMPARE(ParameterNames().longestNamedIn(QStringLiteral("$x")), std::nullopt);
}

// No list of names is involved: the result is whatever text follows the dollar, without the dollar
// itself.
void TestCommandLineRecognizers::firstDollarParameter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << "/recent"
                          << "none";
    QTest::newRow("all folders") << "/recent  $All Folders"
                                 << "All Folders";
    QTest::newRow("folder") << "/recent  $Projects"
                            << "Projects";
    // Blanks and line breaks do not end the parameter, so text on the next line becomes part of
    // it. A comma does end it, while a hyphen does not.
    QTest::newRow("takes the next line too") << "/recent  $Projects\nmore words"
                                             << "Projects\nmore words";
    QTest::newRow("stops at punctuation") << "/recent  $Pro-jects, x"
                                          << "Pro-jects";
    QTest::newRow("lone dollar") << "/recent $"
                                 << "none";
    // The accent is kept with its letter and the trailing space is dropped.
    QTest::newRow("combining mark") << QString::fromUtf8("/recent  $Cafe\u0301 ") << QString::fromUtf8("Cafe\u0301");
}

void TestCommandLineRecognizers::firstDollarParameter()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The qualifier is required: inside the class the plain name finds the test slot, which takes
    // no arguments.
    QCOMPARE(CommandLineRecognizers::firstDollarParameter(text), fromTable(expected));
}

void TestCommandLineRecognizers::longLinesStayQuick()
{
    // Typing runs every recogniser on each keystroke; a pasted page must not stall it.
    const QStringList lines {QStringLiteral("/new_note  $") + QString(10000, u' '),
        QStringLiteral("/new_note  $") + QStringLiteral("ab ").repeated(3333),
        QStringLiteral("#") + QString(10000, u'a'), QStringLiteral("  $").repeated(3333) + QStringLiteral("/new_note")};
    const ParameterNames parameters(templateNames);
    // The dollar sits at index 11. Blanks alone after it do not finish the parameter, so the
    // dollar and all 10000 spaces come back.
    QCOMPARE(currentParameterInput(lines.at(0), commandNewNote, parameters), lines.at(0).mid(11));
    // The second "ab" follows a blank, which finishes the parameter.
    QCOMPARE(currentParameterInput(lines.at(1), commandNewNote, parameters), std::nullopt);
    QCOMPARE(currentHashtagInput(lines.at(2)), lines.at(2));
    // The slash comes directly after a dollar, not a blank, so it starts no command.
    QCOMPARE(currentCommandInput(lines.at(3)), QString());
    // No template name follows any of the 3333 dollars, so nothing is removed and only the two
    // leading spaces are trimmed.
    QCOMPARE(removeTemplateParameters(lines.at(3), templateNames), lines.at(3).trimmed());
    QCOMPARE(highlightedTemplateRanges(lines.at(3), templateNames), QList<Utf16Range> {});
}

// Runs the tests with a core application only, so no display is needed. The moc output has to be
// included below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCommandLineRecognizers)
#include "tst_commandlinerecognizers.moc"
