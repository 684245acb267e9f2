// The obsidian:// URLs handed to the desktop for notes with awkward names.
#include "ObsidianServiceFixture.h"
#include "index/text/FileNameCodec.h"

#include <QUrlQuery>
#include <QtTest>

// Checks the exact text of the URL behind each opened note. Every case hands openNoteInObsidian a
// note made from a path, then reads the one URL the fixture recorded in openedUrls, first as
// encoded bytes and then decoded back to the path.
class TestObsidianServiceOpen : public QObject {
    Q_OBJECT

private:
    ObsidianServiceFixture m_fixture;

private Q_SLOTS:
    void initTestCase() { TestSupport::prepareApplication(); }

    // Runs before each data row as well as each plain test, so the size check of 1 counts only the
    // URL of the current row.
    void init()
    {
        m_fixture.reset();
        m_fixture.start();
    }

    void opensTheNoteByItsPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("url");
        QTest::newRow("blanks") << "/vault/My Note.md" << QByteArray("obsidian://open?path=/vault/My%20Note.md");
        // A bare "&" would end the query item, leaving "/vault/Tom " as the path, so it has to
        // travel as %26. The slashes stay as they are.
        QTest::newRow("ampersand") << "/vault/Tom & Jerry.md"
                                   << QByteArray("obsidian://open?path=/vault/Tom%20%26%20Jerry.md");
        QTest::newRow("plus and equals") << "/vault/a+b=c.md" << QByteArray("obsidian://open?path=/vault/a%2Bb%3Dc.md");
        QTest::newRow("percent") << "/vault/50%.md" << QByteArray("obsidian://open?path=/vault/50%25.md");
        QTest::newRow("question mark") << "/vault/what?.md" << QByteArray("obsidian://open?path=/vault/what%3F.md");
        QTest::newRow("number sign") << "/vault/#tag.md" << QByteArray("obsidian://open?path=/vault/%23tag.md");
        QTest::newRow("letters outside ASCII") << QString::fromUtf8(
            "/vault/Café/日記.md") << QByteArray("obsidian://open?path=/vault/Caf%C3%A9/%E6%97%A5%E8%A8%98.md");
        QTest::newRow("emoji") << QString::fromUtf8("/vault/🎉.md")
                               << QByteArray("obsidian://open?path=/vault/%F0%9F%8E%89.md");
        QTest::newRow("unreserved kept") << "/vault/a-b_c.d~e.md"
                                         << QByteArray("obsidian://open?path=/vault/a-b_c.d~e.md");
    }

    void opensTheNoteByItsPath()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, url);

        m_fixture.service->openNoteInObsidian(NoteSearchResult::forNote(path));

        QCOMPARE(m_fixture.openedUrls.size(), 1);
        const QUrl opened = m_fixture.openedUrls.first();
        QCOMPARE(opened.toEncoded(), url);
        // Reading the item back proves that the whole name stayed inside one query value.
        QCOMPARE(QUrlQuery(opened).queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded), path);
    }

    // The URL carries the name's own bytes; U+FFFD or "?" in their place would name another file.
    void opensANameThatIsNotUtf8ByItsBytes()
    {
        // FF and FE never occur in UTF-8, while EF BB BF is the valid encoding of U+FEFF; both
        // kinds must survive decoding into a QString and encoding into the URL.
        const QByteArray name("/vault/bad\xff\xfeutf8 \xef\xbb\xbf.md");
        m_fixture.service->openNoteInObsidian(NoteSearchResult::forNote(FileNameCodec::decode(name)));

        QCOMPARE(m_fixture.openedUrls.size(), 1);
        const QByteArray opened = m_fixture.openedUrls.first().toEncoded();
        QCOMPARE(opened, QByteArray("obsidian://open?path=/vault/bad%FF%FEutf8%20%EF%BB%BF.md"));
        // Works on bytes, because a plain QString conversion could not give FF and FE back.
        QCOMPARE(QByteArray::fromPercentEncoding(opened.sliced(opened.indexOf('=') + 1)), name);
    }
};

QTEST_MAIN(TestObsidianServiceOpen)
#include "tst_obsidianservice_open.moc"
