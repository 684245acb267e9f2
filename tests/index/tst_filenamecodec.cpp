// File names kept by their bytes: every name turns back into the bytes it came from, valid UTF-8
// reads as its text, and what is not valid shows as U+FFFD.
#include "index/text/FileNameCodec.h"

#include <QRandomGenerator>
#include <QTest>

class TestFileNameCodec : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keepsTheBytesOfEveryName_data();
    void keepsTheBytesOfEveryName();
    void keepsTheBytesOfRandomNames();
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
    QTest::newRow("leading BOM") << QByteArray("\xef\xbb\xbfnote.md") << QStringLiteral("\uFEFFnote.md");
    QTest::newRow("BOM after a folder") << QByteArray("/vault/\xef\xbb\xbfnote.md")
                                        << QStringLiteral("/vault/\uFEFFnote.md");
    QTest::newRow("BOM beside a bad byte")
        << QByteArray("\xef\xbb\xbf\xff\xef\xbb\xbf.md") << QStringLiteral("\uFEFF\uFFFD\uFEFF.md");
    QTest::newRow("BOM only") << QByteArray("\xef\xbb\xbf") << QStringLiteral("\uFEFF");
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

// Any byte string at all, with a fixed seed so that a failure repeats; short strings over a few
// bytes that lead UTF-8 sequences find the edge cases more often than uniform bytes would.
void TestFileNameCodec::keepsTheBytesOfRandomNames()
{
    QRandomGenerator random(20261219);
    const char leads[] = {'\x00', '\x2f', '\x7f', '\x80', '\xbf', '\xc0', '\xc2', '\xdf', '\xe0', '\xed', '\xef',
        '\xbb', '\xf0', '\xf4', '\xf5', '\xfe', '\xff'};
    for (int round = 0; round < 20000; ++round) {
        QByteArray bytes(random.bounded(1, 12), Qt::Uninitialized);
        for (char &byte : bytes) {
            byte = random.bounded(2) == 0 ? leads[random.bounded(int(sizeof leads))] : char(random.bounded(256));
        }
        const QString path = FileNameCodec::decode(bytes);
        if (FileNameCodec::encode(path) != bytes)
            QFAIL(qPrintable("changed in a round trip: " + bytes.toHex(' ')));
    }
}

QTEST_GUILESS_MAIN(TestFileNameCodec)
#include "tst_filenamecodec.moc"
