// File names kept by their bytes: every name turns back into the bytes it came from, valid UTF-8
// reads as its text, and what is not valid shows as U+FFFD.
#include "index/text/FileNameCodec.h"

#include <QTest>

class TestFileNameCodec : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keepsTheBytesOfEveryName_data();
    void keepsTheBytesOfEveryName();
};

void TestFileNameCodec::keepsTheBytesOfEveryName_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ASCII") << QByteArray("/vault/note.md") << "/vault/note.md";
    QTest::newRow("UTF-8") << QByteArray("/vault/caf\xc3\xa9 \xf0\x9f\x99\x82.md") << "/vault/café 🙂.md";
    QTest::newRow("a real U+FFFD") << QByteArray("/vault/\xef\xbf\xbd.md") << "/vault/\uFFFD.md";
    QTest::newRow("Latin-1") << QByteArray("/vault/caf\xe9.md") << "/vault/caf\uFFFD.md";
    QTest::newRow("cut sequence") << QByteArray("/vault/\xe2\x82.md") << "/vault/\uFFFD\uFFFD.md";
    QTest::newRow("encoded surrogate") << QByteArray("/vault/\xed\xa0\x80.md") << "/vault/\uFFFD\uFFFD\uFFFD.md";
    QTest::newRow("overlong slash") << QByteArray("/vault/\xc0\xaf.md") << "/vault/\uFFFD\uFFFD.md";
    QTest::newRow("beside a pair") << QByteArray("\xf0\x9f\x82\x80\x80") << "\U0001F080\uFFFD";
}

void TestFileNameCodec::keepsTheBytesOfEveryName()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const QString path = FileNameCodec::decode(bytes);
    QCOMPARE(FileNameCodec::encode(path), bytes);
    QCOMPARE(FileNameCodec::displayed(path), shown);
    // Two names that differ only in a byte that is not UTF-8 stay two names.
    QByteArray other = bytes;
    other.append('\xfe');
    QVERIFY(FileNameCodec::decode(other) != FileNameCodec::decode(bytes + '\xff'));
}

QTEST_GUILESS_MAIN(TestFileNameCodec)
#include "tst_filenamecodec.moc"
