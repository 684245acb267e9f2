/*
 * Runs templates through their JSON form in both directions and checks what comes back, including
 * the exact error for a malformed element. The bad elements in the error table are made from one
 * well-formed element by text replacement or key removal, then decoded as part of a list so that
 * the reported path can be checked too. The closing tests cover equality and the built-in
 * templates. The tests share nothing that changes, so their order does not matter.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "models/ObsidianTemplate.h"
#include "models/TemplateDecodingError.h"

namespace {

QJsonObject parsedObject(const QByteArray &json)
{
    // Text that fails to parse gives a null document, whose object() is empty, so a typo in a
    // test's JSON would show up as missing keys and not as a syntax error.
    return QJsonDocument::fromJson(json).object();
}

// The tests edit this by searching for exact substrings, such as the id, {"regular":{}} or
// "name":"N". A changed spelling or an added space here would make those replacements match
// nothing, and the rows would then decode a valid element.
const QByteArray validElement = R"({"id":"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0","name":"N","content":"C",)"
                                R"("showInDropdown":false,"type":{"regular":{}}})";

} // namespace

class ObsidianTemplateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrips_data()
    {
        QTest::addColumn<bool>("synced");
        QTest::newRow("regular") << false;
        QTest::newRow("synced") << true;
    }
    void roundTrips()
    {
        QFETCH(bool, synced);
        const ObsidianTemplate original {QUuid::createUuid(), QStringLiteral("Ñame"), QStringLiteral("line\n{{title}}"),
            false, synced ? TemplateType::synced(QStringLiteral("/tmp/a b.md")) : TemplateType::regular()};
        const QJsonObject json = original.toJson();

        // QUuid prints lower-case digits, while the stored form is upper case without braces,
        // hence toUpper().
        QCOMPARE(json.value("id").toString(), original.id.toString(QUuid::WithoutBraces).toUpper());
        const QJsonObject type = json.value("type").toObject();
        // The kind is encoded as the name of a single member. Decoding refuses an object that
        // holds both, so exactly one may be written.
        QCOMPARE(type.size(), 1);
        // The regular member holds an empty object. Comparing it as a QJsonValue, not through
        // toObject(), tells it from a missing member, which would also convert to an empty object.
        if (synced)
            QCOMPARE(type.value("synced").toObject(), QJsonObject({{"filePath", "/tmp/a b.md"}}));
        else
            QCOMPARE(type.value("regular"), QJsonValue(QJsonObject()));

        const QList<ObsidianTemplate> decoded = ObsidianTemplate::decodeList(ObsidianTemplate::encodeList({original}));
        QCOMPARE(decoded.size(), 1);
        QCOMPARE(decoded.first(), original);
    }

    void readsIdentifiersInEitherCase()
    {
        QByteArray lower = validElement;
        lower.replace("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
        const ObsidianTemplate entry = ObsidianTemplate::fromJson(parsedObject(lower));
        QCOMPARE(entry.id, QUuid::fromString(QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0")));
        QCOMPARE(entry.name, QStringLiteral("N"));
        QCOMPARE(entry.showInDropdown, false);
        QCOMPARE(ObsidianTemplate::uuidString(entry.id), QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"));
    }

    // The paths follow one rule: a missing key is reported at the object that lacks it, a wrong or
    // corrupt value at its own key. So a missing filePath gives type, synced, a missing name gives
    // an empty path, and a numeric name gives name.
    void decodingErrors_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("codingPath");

        auto withType = [](const char *type) {
            QByteArray json = validElement;
            json.replace(R"({"regular":{}})", type);
            return json;
        };
        const QString keyCount = QStringLiteral("Invalid number of keys found, expected one.");
        QTest::newRow("type without member")
            << withType("{}") << int(TemplateDecodingError::typeMismatch) << keyCount << QStringList {"type"};
        QTest::newRow("both members") << withType(R"({"regular":{},"synced":{"filePath":"/a.md"}})")
                                      << int(TemplateDecodingError::typeMismatch) << keyCount << QStringList {"type"};
        // An unknown member does not count towards the one expected key, so this is the same error
        // as for an empty object.
        QTest::newRow("only unknown member") << withType(R"({"linked":{}})") << int(TemplateDecodingError::typeMismatch)
                                             << keyCount << QStringList {"type"};
        QTest::newRow("synced without path")
            << withType(R"({"synced":{}})") << int(TemplateDecodingError::keyNotFound)
            << "No value associated with key \"filePath\"." << QStringList {"type", "synced"};
        QTest::newRow("regular not an object")
            << withType(R"({"regular":true})") << int(TemplateDecodingError::typeMismatch)
            << "Expected dictionary but found bool instead." << QStringList {"type", "regular"};

        // A fresh object per pass keeps the other four keys present, so the error can name only
        // the removed one.
        for (const char *key : {"id", "name", "content", "showInDropdown", "type"}) {
            QJsonObject object = parsedObject(validElement);
            object.remove(QString::fromLatin1(key));
            QTest::addRow("without %s", key)
                << QJsonDocument(object).toJson() << int(TemplateDecodingError::keyNotFound)
                << QStringLiteral("No value associated with key \"%1\".").arg(key) << QStringList();
        }
        QByteArray numberName = validElement;
        numberName.replace(R"("name":"N")", R"("name":7)");
        QTest::newRow("name of wrong type") << numberName << int(TemplateDecodingError::typeMismatch)
                                            << "Expected string but found number instead." << QStringList {"name"};
        QByteArray badId = validElement;
        // QUuid's own parser accepts braces, so decoding has to check the form of the text beyond
        // asking QUuid for a value.
        badId.replace("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
        QTest::newRow("braced identifier")
            << badId << int(TemplateDecodingError::dataCorrupted)
            << "Attempted to decode UUID from invalid UUID string." << QStringList {"id"};
    }
    void decodingErrors()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, kind);
        QFETCH(QString, description);
        QFETCH(QStringList, codingPath);
        try {
            // The valid element comes first so that the path must show position 1; an index
            // counted wrongly or left out would fail the comparison below.
            ObsidianTemplate::decodeList("[" + validElement + "," + json + "]");
            QFAIL("decoded");
        } catch (const TemplateDecodingError &error) {
            QCOMPARE(int(error.kind()), kind);
            QCOMPARE(error.description(), description);
            QCOMPARE(error.codingPath(), QStringList {"Index 1"} + codingPath);
        }
    }

    void listsMustBeArraysOfObjects_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not JSON") << QByteArray("[{");
        QTest::newRow("object") << QByteArray(validElement);
        QTest::newRow("element not an object") << QByteArray("[1]");
        // Zero bytes are an error, unlike the text [], which is a valid list with nothing in it.
        QTest::newRow("empty bytes") << QByteArray();
    }
    void listsMustBeArraysOfObjects()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(TemplateDecodingError, ObsidianTemplate::decodeList(json));
    }

    void emptyListDecodesEmpty() { QVERIFY(ObsidianTemplate::decodeList("[]").isEmpty()); }

    void ignoresUnknownKeys()
    {
        QJsonObject object = parsedObject(validElement);
        object.insert("extra", 1);
        QJsonObject type = object.value("type").toObject();
        type.insert("unknown", true);
        // value() returned a copy, so the changed type has to be put back. With regular and
        // unknown both present, one known key is found and the type still decodes.
        object.insert("type", type);
        QCOMPARE(ObsidianTemplate::fromJson(object).type, TemplateType::regular());
    }

    void equalityComparesEveryField()
    {
        const ObsidianTemplate base = ObsidianTemplate::defaultTemplate();
        ObsidianTemplate hidden = base;
        hidden.showInDropdown = false;
        QVERIFY(hidden != base);
        QCOMPARE(ObsidianTemplate(base), base);
        QVERIFY(TemplateType::synced("a") != TemplateType::synced("b"));
        QVERIFY(TemplateType::synced("a").isSynced() && TemplateType::synced("b").isSynced());
        QVERIFY(TemplateType::regular() != TemplateType::synced(QString()));
        QVERIFY(!TemplateType::regular().isSynced());
    }

    void builtInTemplatesKeepTheirIdentity()
    {
        // Two calls give the same id, so it is not made anew at each call.
        QCOMPARE(ObsidianTemplate::defaultTemplate().id, ObsidianTemplate::defaultTemplate().id);
        QVERIFY(!ObsidianTemplate::defaultTemplate().id.isNull());
        QVERIFY(ObsidianTemplate::defaultTemplate().id != ObsidianTemplate::meetingTemplate().id);

        QCOMPARE(ObsidianTemplate::defaultTemplate().name, QStringLiteral("Default"));
        QCOMPARE(ObsidianTemplate::meetingTemplate().name, QStringLiteral("Meeting"));
        QCOMPARE(ObsidianTemplate::dailyTemplate().name, QStringLiteral("Daily Note"));
        QCOMPARE(ObsidianTemplate::defaultTemplate().content,
            QStringLiteral("# {{title}}\n\n{{content}}\n\n---\nCreated: {{date}}"));
        // The title line has 11 characters, then come 2 breaks, 11 for the content line, 2 breaks,
        // 3 dashes, 1 break and 17 for the last line, which makes 47.
        QCOMPARE(ObsidianTemplate::defaultTemplate().content.size(), 47);
        QCOMPARE(ObsidianTemplate::meetingTemplate().content.size(), 114);
        QVERIFY(ObsidianTemplate::meetingTemplate().content.endsWith(QStringLiteral("\n- [ ] ")));
        QCOMPARE(ObsidianTemplate::dailyTemplate().content.size(), 106);
        QVERIFY(ObsidianTemplate::dailyTemplate().content.endsWith(QStringLiteral("## Tomorrow\n- ")));
        for (const ObsidianTemplate *entry : {&ObsidianTemplate::defaultTemplate(),
                 &ObsidianTemplate::meetingTemplate(), &ObsidianTemplate::dailyTemplate()}) {
            QVERIFY(entry->showInDropdown);
            QVERIFY(!entry->isSynced());
        }
    }
};

QTEST_GUILESS_MAIN(ObsidianTemplateTest)
#include "tst_obsidiantemplate.moc"
