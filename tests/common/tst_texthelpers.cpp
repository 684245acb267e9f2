/*
 * Checks the small text helpers on fixed values: trimming at both ends, regular expressions with
 * their replacement templates, and ranges counted in UTF-16 units. Trimming and replacing run over
 * tables, while the other tests state their cases directly. The tests share no state, so their
 * order does not matter.
 */
#include <QTest>

#include "common/TextTrim.h"
#include "common/UnicodeRegex.h"
#include "common/Utf16Range.h"

class TextHelpersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row holds a text and what the three trims leave of it. Blanks and line breaks are
    // separate sets, and a trim stops at the first character outside its own set.
    void trims_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("blanks");
        QTest::addColumn<QString>("lineBreaks");
        QTest::addColumn<QString>("both");
        QTest::newRow("plain") << "a b"
                               << "a b"
                               << "a b"
                               << "a b";
        QTest::newRow("blanks and tabs") << " \ta\t "
                                         << "a"
                                         << " \ta\t "
                                         << "a";
        QTest::newRow("line breaks") << "\r\na\n"
                                     << "\r\na\n"
                                     << "a"
                                     << "a";
        // Trimming blanks takes one space from each end and stops at the line breaks. Trimming
        // line breaks takes nothing, because a space comes first. Together they reach the letter.
        QTest::newRow("mixed keeps inner") << " \n a \n "
                                           << "\n a \n"
                                           << " \n a \n "
                                           << "a";
        QTest::newRow("no-break space is a blank")
            << QString::fromUtf8("\u00a0x\u2003") << "x" << QString::fromUtf8("\u00a0x\u2003") << "x";
        // U+2028 and U+0085 belong to the line breaks, so the trim for blanks leaves them.
        QTest::newRow("line separator") << QString::fromUtf8("\u2028x\u0085") << QString::fromUtf8("\u2028x\u0085")
                                        << "x"
                                        << "x";
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "";
    }
    void trims()
    {
        QFETCH(QString, text);
        QFETCH(QString, blanks);
        QFETCH(QString, lineBreaks);
        QFETCH(QString, both);
        QCOMPARE(TextTrim::trimmedBlanks(text), blanks);
        QCOMPARE(TextTrim::trimmedLineBreaks(text), lineBreaks);
        QCOMPARE(TextTrim::trimmedBlanksAndLineBreaks(text), both);
    }

    void regexIsUnicodeAware()
    {
        // Without Unicode properties \w covers ASCII alone, and the match would fail at ß.
        const auto word = UnicodeRegex::make(QStringLiteral("^\\w+$"));
        QVERIFY(word.match(QString::fromUtf8("Straße日本語")).hasMatch());
        // The closing \b needs é to be a word character; otherwise there is no boundary between it
        // and the space.
        QVERIFY(UnicodeRegex::make(QStringLiteral("\\bcafé\\b")).match(QString::fromUtf8("un café noir")).hasMatch());
    }

    void invalidPatternNeverMatches()
    {
        // A pattern that does not compile still gives an object that can be asked, and it matches
        // nothing, not even an empty text.
        const auto broken = UnicodeRegex::make(QStringLiteral("(unclosed"));
        QVERIFY(!broken.match(QStringLiteral("(unclosed")).hasMatch());
        QVERIFY(!broken.match(QString()).hasMatch());
    }

    void replaceWithIcuTemplate_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        QTest::newRow("group") << "[[a|b]] x"
                               << "\\[\\[([^|]+)\\|([^\\]]+)\\]\\]"
                               << "$2 $1"
                               << "b a x";
        // The template reads \$$1: the escaped dollar stands for itself, then group 1 puts in the
        // 5.
        QTest::newRow("literal dollar") << "5"
                                        << "(\\d)"
                                        << "\\$$1"
                                        << "$5";
        QTest::newRow("every match") << "a1b2"
                                     << "(\\d)"
                                     << "<$1>"
                                     << "a<1>b<2>";
        QTest::newRow("no match") << "abc"
                                  << "\\d"
                                  << "x"
                                  << "abc";
        // The pattern has a single group, so $10 is read as group 1 followed by a literal 0: a
        // becomes a0, and b is copied.
        QTest::newRow("group 1 then digit") << "ab"
                                            << "(a)"
                                            << "$10"
                                            << "a0b";
    }
    void replaceWithIcuTemplate()
    {
        QFETCH(QString, subject);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        QCOMPARE(UnicodeRegex::replace(subject, UnicodeRegex::make(pattern), replacement), expected);
    }

    void rangeFitsInText()
    {
        // A range is a start and a length: 0 + 3 ends at 3 and fits, while 1 + 3 ends at 4 and
        // does not.
        QVERIFY((Utf16Range {0, 3}.fitsIn(3)));
        QVERIFY(!(Utf16Range {1, 3}.fitsIn(3)));
        QVERIFY(!Utf16Range().fitsIn(10));
        // The emoji takes units 1 and 2, so a range from 2 with length 2 begins at its second
        // surrogate and ends with b.
        QCOMPARE(Utf16Range({2, 2}).of(QString::fromUtf8("a🙂b")), QString::fromUtf8("\U0001F642").mid(1, 1) + "b");
        QVERIFY((Utf16Range {1, 2}.contains(2)));
        // The range covers units 1 and 2; its end, 3, is outside.
        QVERIFY(!(Utf16Range {1, 2}.contains(3)));
    }
};

QTEST_GUILESS_MAIN(TextHelpersTest)
#include "tst_texthelpers.moc"
