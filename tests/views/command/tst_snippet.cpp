// Splitting of search snippets into plain and emphasised runs.
#include "views/command/results/SnippetParser.h"

#include <QTest>

namespace {
// "P:text" for a plain run, "H:text" for an emphasised one.
QStringList describe(const QList<SnippetSegment> &segments)
{
    QStringList described;
    for (const SnippetSegment &segment : segments)
        described.append((segment.isHighlighted ? QStringLiteral("H:") : QStringLiteral("P:")) + segment.text);
    return described;
}
} // namespace

// Each data row gives a snippet and the runs expected from parseSnippet, written in the short form
// of describe. One string list comparison then checks the number, order, style and text of the
// runs together.
class TestSnippet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parsesMarkup_data();
    void parsesMarkup();
};

void TestSnippet::parsesMarkup_data()
{
    QTest::addColumn<QString>("snippet");
    QTest::addColumn<QStringList>("segments");

    // No text gives no runs at all, not one empty run.
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("no tags, ellipses kept") << "abc...def" << QStringList {"P:abc...def"};
    QTest::newRow("one match") << "x<mark>ab</mark>y" << QStringList {"P:x", "H:ab", "P:y"};
    QTest::newRow("match only") << "<mark>a</mark>" << QStringList {"H:a"};
    // Runs without text are dropped, whether emphasised or plain.
    QTest::newRow("empty match") << "<mark></mark>" << QStringList();
    QTest::newRow("adjacent matches") << "<mark>a</mark><mark>b</mark>" << QStringList {"H:a", "H:b"};
    // After the last tag the rest of the text follows that tag: emphasised after an opening one,
    // plain after a closing one.
    QTest::newRow("never closed") << "x<mark>ab" << QStringList {"P:x", "H:ab"};
    // A run takes its style from the tag that ends it, so text before a closing tag is emphasised
    // even if nothing opened it.
    QTest::newRow("closed without opening") << "x</mark>y" << QStringList {"H:x", "P:y"};
    // No nesting depth is kept. "a" ends at an opening tag and is plain, "b" and "c" each end at a
    // closing tag and are emphasised, and "d" follows a closing tag and is plain.
    QTest::newRow("nested opening tags") << "<mark>a<mark>b</mark>c</mark>d"
                                         << QStringList {"P:a", "H:b", "H:c", "P:d"};
    // Tags are matched exactly, case included.
    QTest::newRow("upper-case tags are text") << "<MARK>a</MARK>" << QStringList {"P:<MARK>a</MARK>"};
    QTest::newRow("other mark-up is text") << "<b>bold</b> & <mark>x</mark>" << QStringList {"P:<b>bold</b> & ", "H:x"};
    QTest::newRow("tag with attribute is text") << "<mark class=a>x" << QStringList {"P:<mark class=a>x"};
    // The emoji takes two UTF-16 units in a QString, and the split must leave the pair whole.
    QTest::newRow("emoji and accents") << QString::fromUtf8("caf\u00e9 <mark>\U0001F600</mark>!")
                                       << QStringList {QString::fromUtf8("P:caf\u00e9 "),
                                              QString::fromUtf8("H:\U0001F600"), "P:!"};
}

void TestSnippet::parsesMarkup()
{
    QFETCH(QString, snippet);
    QFETCH(QStringList, segments);
    QCOMPARE(describe(parseSnippet(snippet)), segments);
}

QTEST_GUILESS_MAIN(TestSnippet)
#include "tst_snippet.moc"
