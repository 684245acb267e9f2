/*
 * Compares what a SettingsService returns with the raw values that a separate QSettings finds
 * under the same keys. Most tests either write through the service and read the raw value back, or
 * plant a raw value, or a whole file, and ask the service what it makes of it. They share one
 * settings file on disk, so init() empties it before each run. Functions ending in _data fill the
 * table for the test of the same name, which runs once per row. The failure tests put a folder or
 * unreadable content in the file's place and check the report, the kept copy and the values read
 * afterwards.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include "TestSupport.h"
#include "models/ObsidianTemplate.h"
#include "services/SettingsService.h"

namespace {

using Keys = SettingsService::Keys;

// Reads past the service, so a test sees the value as stored, before defaults or range checks are
// applied. QSettings objects on the same file share their data within a process, so a value the
// service has just set is visible here.
QVariant storedValue(const char *key)
{
    return QSettings().value(QString::fromLatin1(key));
}

// Writes past the service, so nothing is checked and the service sends no signal. The temporary
// QSettings is destroyed at the end of the statement and writes its change out then.
void store(const char *key, const QVariant &value)
{
    QSettings().setValue(QString::fromLatin1(key), value);
}

// Each call draws a new random id, so two templates of the same name still differ when compared.
ObsidianTemplate regularTemplate(const QString &name, bool visible = true)
{
    return ObsidianTemplate {
        QUuid::createUuid(), name, name + QStringLiteral(" text"), visible, TemplateType::regular()};
}

// The content stays empty and the path is only made up: "S" gives /templates/S.md, and no such
// file is created.
ObsidianTemplate syncedTemplate(const QString &name, bool visible = true)
{
    const QString path = QStringLiteral("/templates/") + name + QStringLiteral(".md");
    return ObsidianTemplate {QUuid::createUuid(), name, QString(), visible, TemplateType::synced(path)};
}

QString settingsFile()
{
    return QSettings().fileName();
}

// Puts the given bytes where the settings file is, as another program or a crash could leave them.
void replaceSettingsFile(const QByteArray &bytes)
{
    QFile::remove(settingsFile());
    TestSupport::writeFile(QFileInfo(settingsFile()).absolutePath(), QFileInfo(settingsFile()).fileName(), bytes);
}

// QDir::Files leaves out folders, so a folder sitting at the settings path is not listed.
QStringList filesBesideSettings()
{
    return QDir(QFileInfo(settingsFile()).absolutePath()).entryList(QDir::Files, QDir::Name);
}

// The comma before the closing bracket makes this invalid JSON, although the one template in it is
// complete. That is the case worth protecting: a person could still repair this text by hand.
const QByteArray preciousTemplates = R"([{"id":"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0","name":"Precious",)"
                                     R"("content":"Mine","showInDropdown":true,"type":{"regular":{}}},])";

} // namespace

// Most tests build their own SettingsService after preparing the store, because some of its
// findings, such as storeProblem(), concern the file as it was when the service started.
class SettingsServiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { TestSupport::prepareApplication(); }
    // Runs before each test and each data row, so no row sees what an earlier one stored.
    void init()
    {
        // Two of the tests leave a folder at the settings path, which QFile::remove() cannot
        // delete. On a plain file this call does nothing, and the loop below removes it.
        QDir(settingsFile()).removeRecursively();
        // Copies of unreadable files must go too: readableSettingsFileHasNoProblem() expects the
        // settings file to be alone in its folder.
        for (const QString &name : filesBesideSettings())
            QFile::remove(QFileInfo(settingsFile()).absoluteDir().filePath(name));
        TestSupport::clearSettings();
    }

    // With nothing stored, the two folders and the last used template read as nullopt, while the
    // other settings fall back to a value. A synced template without a stored preference counts as
    // shown.
    void defaultsWhenAbsent()
    {
        SettingsService settings;
        QCOMPARE(settings.obsidianFolderPath(), std::nullopt);
        QCOMPARE(settings.templatesFolderPath(), std::nullopt);
        QCOMPARE(settings.obsidianTemplate(), QStringLiteral("# {{title}}\n\n{{content}}\n\n---\nCreated: {{date}}"));
        QCOMPARE(TestSupport::namesOf(settings.obsidianTemplates()), QStringList({"Default", "Meeting", "Daily Note"}));
        QCOMPARE(settings.obsidianTemplates().first(), ObsidianTemplate::defaultTemplate());
        QCOMPARE(settings.lastUsedTemplateId(), std::nullopt);
        QCOMPARE(settings.recentFilesCount(), 10);
        QCOMPARE(settings.globalHotkeyCode(), 11);
        QCOMPARE(settings.globalHotkeyModifiers(), quint64(0x180000));
        QCOMPARE(settings.onboardingCompleted(), false);
        QVERIFY(settings.getSyncedTemplateShowInDropdown(QUuid::createUuid()));
    }

    void integersBelowOneReadAsDefaults_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QVariant>("storedValue");
        QTest::addColumn<qint64>("expected");
        const QByteArray count = Keys::recentFilesCount;
        const QByteArray code = Keys::globalHotkeyCode;
        const QByteArray modifiers = Keys::globalHotkeyModifiers;
        QTest::newRow("count 0") << count << QVariant(0) << qint64(10);
        QTest::newRow("count negative") << count << QVariant(-4) << qint64(10);
        QTest::newRow("count 3") << count << QVariant(3) << qint64(3);
        // Text that is no number has to end at the default, just as 0 and -4 do.
        QTest::newRow("count not a number") << count << QVariant("many") << qint64(10);
        QTest::newRow("code 0") << code << QVariant(0) << qint64(11);
        QTest::newRow("code negative") << code << QVariant(-1) << qint64(11);
        QTest::newRow("code 3") << code << QVariant(3) << qint64(3);
        QTest::newRow("modifiers 0") << modifiers << QVariant(0) << qint64(0x180000);
        // Taken as unsigned, -1 would be a huge positive number and pass a check for zero, so the
        // sign has to be looked at before the conversion.
        QTest::newRow("modifiers negative") << modifiers << QVariant(-1) << qint64(0x180000);
        QTest::newRow("modifiers shift+command") << modifiers << QVariant(0x120000) << qint64(0x120000);
    }
    void integersBelowOneReadAsDefaults()
    {
        QFETCH(QByteArray, key);
        // This variable hides the helper of the same name, which is why the read at the end of the
        // test is written ::storedValue().
        QFETCH(QVariant, storedValue);
        QFETCH(qint64, expected);
        store(key.constData(), storedValue);
        SettingsService settings;
        // Comparing a QByteArray with a C string compares the characters, so the key in the row
        // selects the getter. The unsigned modifiers are cast so that the result stays signed like
        // the expected column.
        const qint64 read = key == Keys::recentFilesCount ? settings.recentFilesCount()
            : key == Keys::globalHotkeyCode               ? settings.globalHotkeyCode()
                                                          : qint64(settings.globalHotkeyModifiers());
        QCOMPARE(read, expected);
        // Reading never rewrites the stored value.
        QCOMPARE(::storedValue(key.constData()), storedValue);
    }

    void onboardingFlag_data()
    {
        QTest::addColumn<QVariant>("storedValue");
        QTest::addColumn<bool>("expected");
        QTest::newRow("true") << QVariant(true) << true;
        QTest::newRow("false") << QVariant(false) << false;
        // A settings file in INI form gives a Boolean back as text, so the word has to count as
        // well as a real Boolean.
        QTest::newRow("text true") << QVariant("true") << true;
        QTest::newRow("one") << QVariant(1) << true;
        QTest::newRow("zero") << QVariant(0) << false;
        // QVariant::toBool() alone would give true here, as it does for any text except an empty
        // one, "0" and "false". The flag must read as false instead.
        QTest::newRow("garbage") << QVariant("maybe") << false;
    }
    void onboardingFlag()
    {
        QFETCH(QVariant, storedValue);
        QFETCH(bool, expected);
        store(Keys::onboardingCompleted, storedValue);
        QCOMPARE(SettingsService().onboardingCompleted(), expected);
    }

    // Each setter call sends one settingChanged with the key as its first argument, even when the
    // value is empty or 0. Seven calls therefore give seven signals, in the order of the calls.
    void writesStoreValuesUnderTheirKeys()
    {
        SettingsService settings;
        QSignalSpy changes(&settings, &SettingsService::settingChanged);
        settings.setObsidianFolderPath(QStringLiteral("/vault"));
        // An empty path is a stored value and reads back as an empty string, not as nullopt.
        settings.setTemplatesFolderPath(QString());
        // The setter stores 0 unchanged and the limit applies on reading: the raw value stays 0
        // while the getter answers 10.
        settings.setRecentFilesCount(0);
        settings.setGlobalHotkeyCode(45);
        settings.setGlobalHotkeyModifiers(0x100000);
        settings.setOnboardingCompleted(true);
        settings.setObsidianTemplate(QStringLiteral("# {{title}}"));

        QCOMPARE(storedValue(Keys::obsidianFolderPath).toString(), QStringLiteral("/vault"));
        QCOMPARE(settings.templatesFolderPath(), std::optional<QString>(QString()));
        QCOMPARE(storedValue(Keys::recentFilesCount).toInt(), 0);
        QCOMPARE(settings.recentFilesCount(), 10);
        QCOMPARE(settings.globalHotkeyCode(), 45);
        QCOMPARE(storedValue(Keys::globalHotkeyModifiers).toLongLong(), 0x100000);
        QCOMPARE(settings.onboardingCompleted(), true);
        QCOMPARE(settings.obsidianTemplate(), QStringLiteral("# {{title}}"));
        QCOMPARE(changes.size(), 7);
        QCOMPARE(changes.first().first().toString(), QStringLiteral("ObsidianFolderPath"));
        QCOMPARE(changes.last().first().toString(), QStringLiteral("ObsidianTemplate"));

        // Setting nullopt removes the key instead of storing an empty value, and this is announced
        // like any other change.
        settings.setObsidianFolderPath(std::nullopt);
        QVERIFY(!QSettings().contains(QStringLiteral("ObsidianFolderPath")));
        QCOMPARE(changes.last().first().toString(), QStringLiteral("ObsidianFolderPath"));
    }

    // The id is written in upper case without braces, but is accepted in either case when read.
    // Text that is no id reads as nullopt, so callers never receive a null QUuid for it.
    void lastUsedTemplateIdentifier()
    {
        SettingsService settings;
        const QUuid id = QUuid::createUuid();
        settings.setLastUsedTemplateId(id);
        QCOMPARE(storedValue(Keys::lastUsedTemplateId).toString(), id.toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(settings.lastUsedTemplateId(), std::optional<QUuid>(id));

        store(Keys::lastUsedTemplateId, id.toString(QUuid::WithoutBraces).toLower());
        QCOMPARE(settings.lastUsedTemplateId(), std::optional<QUuid>(id));

        store(Keys::lastUsedTemplateId, QStringLiteral("not-a-uuid"));
        QCOMPARE(settings.lastUsedTemplateId(), std::nullopt);

        settings.setLastUsedTemplateId(std::nullopt);
        QVERIFY(!QSettings().contains(QStringLiteral("LastUsedTemplateId")));
    }

    // An empty array is a valid list and means no templates at all. The built-in ones appear only
    // when the value cannot be decoded.
    void storedTemplateList_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("names");
        const QStringList builtIns {"Default", "Meeting", "Daily Note"};
        QTest::newRow("empty array") << QByteArray("[]") << QStringList();
        QTest::newRow("not JSON") << QByteArray("{{{") << builtIns;
        QTest::newRow("not an array") << QByteArray("{}") << builtIns;
        // One broken element spoils the whole list: the second lacks showInDropdown and type, so
        // "Kept" is not returned either, and the built-in templates are.
        QTest::newRow("element lacks a key")
            << QByteArray(R"([{"id":"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0","name":"Kept","content":"",)"
                          R"("showInDropdown":true,"type":{"regular":{}}},)"
                          R"({"id":"1F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0","name":"Broken","content":""}])")
            << builtIns;
        QTest::newRow("one valid element")
            << QByteArray(R"([{"id":"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0","name":"Kept","content":"",)"
                          R"("showInDropdown":true,"type":{"regular":{}}}])")
            << QStringList {"Kept"};
    }
    void storedTemplateList()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, names);
        store(Keys::obsidianTemplates, data);
        SettingsService settings;
        QCOMPARE(TestSupport::namesOf(settings.obsidianTemplates()), names);
        // A bad value stays stored until the next write replaces it.
        QCOMPARE(storedValue(Keys::obsidianTemplates).toByteArray(), data);
    }

    // Synced templates are dropped on writing. The regular one is kept although it is hidden, so
    // it is the type that decides and not the visibility.
    void writingTemplatesKeepsOnlyRegularOnes()
    {
        SettingsService settings;
        const ObsidianTemplate regular = regularTemplate(QStringLiteral("Mine"), false);
        settings.setObsidianTemplates({syncedTemplate(QStringLiteral("Synced")), regular});
        QCOMPARE(settings.obsidianTemplates(), QList<ObsidianTemplate> {regular});

        const QJsonArray stored = QJsonDocument::fromJson(storedValue(Keys::obsidianTemplates).toByteArray()).array();
        QCOMPARE(stored.size(), 1);
        const QJsonObject object = stored.first().toObject();
        QCOMPARE(object.value("id").toString(), regular.id.toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(object.value("showInDropdown"), QJsonValue(false));
        // The type is an object whose key names the kind, the same form as in the JSON written by
        // hand for storedTemplateList_data().
        QCOMPARE(object.value("type").toObject(), QJsonObject({{"regular", QJsonObject()}}));
    }

    // The hidden synced template is listed too: the full list does not filter by visibility.
    void allTemplatesAreStoredThenSynced()
    {
        SettingsService settings;
        const ObsidianTemplate stored = regularTemplate(QStringLiteral("Stored"));
        settings.setObsidianTemplates({stored});
        const ObsidianTemplate synced = syncedTemplate(QStringLiteral("A synced"), false);
        QCOMPARE(settings.getAllTemplates({synced}), QList<ObsidianTemplate>({stored, synced}));
    }

    // The rows fix the order of choice: the last used template if it is visible, then the first
    // visible one with stored before synced, then the first one even if hidden, and the built-in
    // default when there is none. With B hidden, C visible and B last used, the answer is C.
    void lastUsedTemplateFallbacks_data()
    {
        QTest::addColumn<QList<ObsidianTemplate>>("stored");
        QTest::addColumn<QList<ObsidianTemplate>>("synced");
        QTest::addColumn<QString>("lastUsed"); // name of the template whose id is stored
        QTest::addColumn<QString>("expected");

        const ObsidianTemplate a = regularTemplate(QStringLiteral("A"));
        const ObsidianTemplate hiddenB = regularTemplate(QStringLiteral("B"), false);
        const ObsidianTemplate c = regularTemplate(QStringLiteral("C"));
        const ObsidianTemplate s = syncedTemplate(QStringLiteral("S"));
        const ObsidianTemplate hiddenS = syncedTemplate(QStringLiteral("HiddenS"), false);
        using List = QList<ObsidianTemplate>;
        QTest::newRow("visible last used") << List {a, c} << List {s} << "C"
                                           << "C";
        QTest::newRow("synced last used") << List {a} << List {s} << "S"
                                          << "S";
        QTest::newRow("hidden last used") << List {hiddenB, c} << List {} << "B"
                                          << "C";
        QTest::newRow("unknown last used") << List {a, c} << List {} << "gone"
                                           << "A";
        QTest::newRow("none last used") << List {hiddenB, c} << List {} << ""
                                        << "C";
        // HiddenS was used last, but being hidden it gains nothing from that. No template is
        // visible, so the first of stored and synced together wins, which is B.
        QTest::newRow("all hidden") << List {hiddenB} << List {hiddenS} << "HiddenS"
                                    << "B";
        QTest::newRow("only hidden synced") << List {} << List {hiddenS} << ""
                                            << "HiddenS";
        QTest::newRow("nothing at all") << List {} << List {} << ""
                                        << "Default";
    }
    void lastUsedTemplateFallbacks()
    {
        QFETCH(QList<ObsidianTemplate>, stored);
        QFETCH(QList<ObsidianTemplate>, synced);
        QFETCH(QString, lastUsed);
        QFETCH(QString, expected);
        SettingsService settings;
        // An empty list is stored as such and does not bring the built-in templates back,
        // otherwise the rows without stored templates would find a visible one there.
        settings.setObsidianTemplates(stored);
        // No template has this id. It stays in place when the loop finds no matching name, as for
        // "gone" and for the empty name.
        settings.setLastUsedTemplateId(QUuid::createUuid());
        for (const ObsidianTemplate &entry : stored + synced) {
            if (entry.name == lastUsed)
                settings.setLastUsedTemplateId(entry.id);
        }
        const ObsidianTemplate chosen = settings.getLastUsedTemplate(synced);
        QCOMPARE(chosen.name, expected);
        if (expected == QLatin1String("Default"))
            QCOMPARE(chosen, ObsidianTemplate::defaultTemplate());
    }

    // The second write must keep the first entry. A preference of true is stored as well, although
    // it equals the answer for an unknown template.
    void syncedTemplatePreferences()
    {
        SettingsService settings;
        const QUuid hidden = QUuid::createUuid();
        const QUuid other = QUuid::createUuid();
        settings.setSyncedTemplateShowInDropdown(hidden, false);
        QVERIFY(!settings.getSyncedTemplateShowInDropdown(hidden));
        QVERIFY(settings.getSyncedTemplateShowInDropdown(other));
        settings.setSyncedTemplateShowInDropdown(other, true);

        const QJsonObject stored
            = QJsonDocument::fromJson(storedValue(Keys::syncedTemplatePreferences).toByteArray()).object();
        QCOMPARE(stored,
            QJsonObject({{hidden.toString(QUuid::WithoutBraces).toUpper(), false},
                {other.toString(QUuid::WithoutBraces).toUpper(), true}}));
    }

    void corruptPreferencesReadAsEmpty_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("not JSON") << QByteArray("not json");
        QTest::newRow("array") << QByteArray("[true]");
        // The test replaces X with the id it asks about. That entry is a valid false, yet the
        // template must read as shown, because the text value of Y makes the whole object
        // unusable.
        QTest::newRow("value not a Boolean") << QByteArray(R"({"X":false,"Y":"no"})");
    }
    void corruptPreferencesReadAsEmpty()
    {
        QFETCH(QByteArray, data);
        const QUuid id = QUuid::fromString(QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"));
        store(Keys::syncedTemplatePreferences, QByteArray(data).replace("X", "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"));
        SettingsService settings;
        QVERIFY(settings.getSyncedTemplateShowInDropdown(id));

        const QUuid next = QUuid::createUuid();
        // The write starts from an empty set, so only the new entry is stored and nothing of the
        // bad value is carried over.
        settings.setSyncedTemplateShowInDropdown(next, false);
        const QJsonObject stored
            = QJsonDocument::fromJson(storedValue(Keys::syncedTemplatePreferences).toByteArray()).object();
        QCOMPARE(stored, QJsonObject({{next.toString(QUuid::WithoutBraces).toUpper(), false}}));
    }

    // The tilde stands for the home folder only when it is the whole path or is followed by a
    // slash at the start. Other paths stay as typed.
    void foldersStartingWithTildeAreInTheHomeFolder_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("below home") << "~/Notes/Vault" << QDir::homePath() + "/Notes/Vault";
        QTest::newRow("home itself") << "~" << QDir::homePath();
        QTest::newRow("tilde inside a name") << "/srv/~/Notes"
                                             << "/srv/~/Notes";
        QTest::newRow("another user's home") << "~bob/Notes"
                                             << "~bob/Notes";
    }
    void foldersStartingWithTildeAreInTheHomeFolder()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        SettingsService settings;
        settings.setObsidianFolderPath(typed);
        settings.setTemplatesFolderPath(typed);
        QCOMPARE(settings.obsidianFolderPath(), expected);
        QCOMPARE(settings.templatesFolderPath(), expected);
        // A hand-edited file is read the same way.
        store(Keys::obsidianFolderPath, typed);
        QCOMPARE(settings.obsidianFolderPath(), expected);
    }

    void writeThatDoesNotReachTheFileIsReported()
    {
        SettingsService settings;
        // mkpath() cannot create a folder where a file stands, so the file has to go first. With a
        // folder at that path, QSettings has no file it could write.
        QFile::remove(settingsFile());
        QVERIFY(QDir().mkpath(settingsFile()));
        QSignalSpy failures(&settings, &SettingsService::writeFailed);
        QSignalSpy changes(&settings, &SettingsService::settingChanged);

        settings.setRecentFilesCount(7);
        // Removing a key is a write too, so it must fail in the same way and brings the count to
        // two failures.
        settings.setObsidianFolderPath(std::nullopt);

        QCOMPARE(changes.count(), 0);
        QCOMPARE(failures.count(), 2);
        QCOMPARE(failures.first().at(0).toString(), QStringLiteral("RecentFilesCount"));
        QCOMPARE(failures.first().at(1).toString(),
            QStringLiteral("RecentFilesCount was not saved: the settings file %1 is a folder").arg(settingsFile()));
        // What reads the setting sees what is stored, not the value that was refused.
        QCOMPARE(settings.recentFilesCount(), 10);
        // A new service must agree, which shows that the refused 7 is not left behind in data
        // shared within the process.
        QCOMPARE(SettingsService().recentFilesCount(), 10);
    }

    void unreadableSettingsFileIsCopiedBeforeAWrite()
    {
        const QByteArray garbage("\x01\x02[unclosed\nno equals sign here\n\xff\xfe");
        replaceSettingsFile(garbage);
        // The service has to be built after the file is replaced, since the problem and the copy
        // are expected before anything is written.
        SettingsService settings;
        const QString problem = settings.storeProblem();
        const QString copy = settingsFile() + QStringLiteral(".unreadable");
        QCOMPARE(problem,
            QStringLiteral("The settings file %1 could not be read, so Mirvale starts as on a first run; "
                           "a copy of it was kept as %2")
                .arg(settingsFile(), copy));

        // This write replaces the bad file, so from here on the original bytes exist only in the
        // copy, which must still match them exactly.
        settings.setRecentFilesCount(7);
        QCOMPARE(settings.recentFilesCount(), 7);
        QFile kept(copy);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), garbage);
    }

    // A folder cannot be kept as a copy, so the message must not promise one.
    void settingsFileThatIsAFolderIsSaidAtStart()
    {
        QFile::remove(settingsFile());
        QVERIFY(QDir().mkpath(settingsFile()));
        SettingsService settings;
        QVERIFY(settings.storeProblem().startsWith(
            QStringLiteral("The settings file %1 could not be read").arg(settingsFile())));
        QVERIFY(!settings.storeProblem().contains(QStringLiteral("copy")));
    }

    // Neither starting nor writing may leave another file beside a readable one. The second
    // service checks the file that the first has just written.
    void readableSettingsFileHasNoProblem()
    {
        SettingsService settings;
        QCOMPARE(settings.storeProblem(), QString());
        settings.setRecentFilesCount(3);
        QCOMPARE(SettingsService().storeProblem(), QString());
        QCOMPARE(filesBesideSettings(), QStringList {QFileInfo(settingsFile()).fileName()});
    }

    void undecodableTemplatesAreKeptBeforeTheyAreReplaced()
    {
        store(Keys::obsidianTemplates, preciousTemplates);
        SettingsService settings;
        QVERIFY(settings.storedTemplatesUnreadable());

        // The getter returns the built-in templates in place of the unreadable list, so this
        // replaces the stored text with them. The old text must first be saved under a key of its
        // own.
        settings.setObsidianTemplates(settings.obsidianTemplates());
        QCOMPARE(settings.unreadableTemplatesCopyKey(), QStringLiteral("ObsidianTemplatesUnreadable"));
        QCOMPARE(storedValue(Keys::obsidianTemplatesUnreadable).toByteArray(), preciousTemplates);
        QVERIFY(!settings.storedTemplatesUnreadable());
        QCOMPARE(TestSupport::namesOf(settings.obsidianTemplates()), QStringList({"Default", "Meeting", "Daily Note"}));

        // A second unreadable list never replaces the first copy.
        const QByteArray other("[{]");
        // The first copy already occupies the plain key, so this text has to go under a key with a
        // suffix. The test asks the service for that key, as only its beginning is fixed.
        store(Keys::obsidianTemplates, other);
        SettingsService later;
        later.setObsidianTemplates({});
        QVERIFY(later.unreadableTemplatesCopyKey().startsWith(QStringLiteral("ObsidianTemplatesUnreadable-")));
        QCOMPARE(storedValue(Keys::obsidianTemplatesUnreadable).toByteArray(), preciousTemplates);
        QCOMPARE(QSettings().value(later.unreadableTemplatesCopyKey()).toByteArray(), other);
    }
};

QTEST_GUILESS_MAIN(SettingsServiceTest)
#include "tst_settingsservice.moc"
