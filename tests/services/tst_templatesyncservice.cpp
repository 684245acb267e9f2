/*
 * Runs TemplateSyncService against real files under a fresh temporary root and checks its list,
 * its change signal and the bytes left on disk. A test stores the folder in SettingsService before
 * it constructs the service, because the list is expected to be filled as soon as the service
 * exists. From then on the list changes through an explicit loadSyncedTemplates(), the service's
 * own watch, or a save or replace. Watch tests use QTRY macros or a signal spy, since events are
 * handled only while the event loop runs. Conflict tests rely on the reverse: they call
 * saveTemplate() before any event can be handled.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "FileSizeLimit.h"
#include "TestSupport.h"
#include "services/SettingsService.h"
#include "services/TemplateSyncError.h"
#include "services/TemplateSyncService.h"

namespace {

// The result points into the list passed in, so it lasts only as long as that list. Callers either
// keep the list in a local or finish with the entry in the same statement. The match is
// case-sensitive, and nullptr means no entry has the name.
const ObsidianTemplate *findByName(const QList<ObsidianTemplate> &templates, const QString &name)
{
    for (const ObsidianTemplate &entry : templates) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

} // namespace

class TemplateSyncServiceTest : public QObject {
    Q_OBJECT
private:
    // Replaced before each test. Destroying the old QTemporaryDir deletes its whole tree, so no
    // file carries over from one test to the next.
    std::unique_ptr<QTemporaryDir> m_root;
    SettingsService m_settings;

    QString folder() const { return m_root->filePath(QStringLiteral("templates")); }

    // Meeting.md, daily.md, Zebra.md, .hidden.md, Notes.txt, SHOUT.MD, bad.md (not UTF-8),
    // Archive/Inner.md and a folder named Folder.md.
    void writeFixture()
    {
        TestSupport::writeFile(folder(), QStringLiteral("Meeting.md"), "# Meeting {{title}}");
        // The two escaped bytes are one accented letter in UTF-8, so a load that decoded byte by
        // byte would give two characters and fail the content check.
        TestSupport::writeFile(folder(), QStringLiteral("daily.md"), "daily \xc3\xa9");
        // An empty file is still a template: Zebra is expected in the list.
        TestSupport::writeFile(folder(), QStringLiteral("Zebra.md"), "");
        TestSupport::writeFile(folder(), QStringLiteral(".hidden.md"), "hidden");
        TestSupport::writeFile(folder(), QStringLiteral("Notes.txt"), "not a template");
        TestSupport::writeFile(folder(), QStringLiteral("SHOUT.MD"), "not a template");
        // In UTF-8, e9 must be followed by two continuation bytes, and ff never occurs at all. The
        // file therefore cannot be decoded, and the list is expected to leave it out.
        TestSupport::writeFile(folder(), QStringLiteral("bad.md"), "caf\xe9 \xff");
        TestSupport::writeFile(folder(), QStringLiteral("Archive/Inner.md"), "nested");
        // A directory whose name ends in .md, to show that the suffix alone does not make a
        // template.
        QVERIFY(QDir(folder()).mkpath(QStringLiteral("Folder.md")));
    }

private Q_SLOTS:
    void initTestCase() { TestSupport::prepareApplication(); }
    void init()
    {
        TestSupport::clearSettings();
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        // The folder itself is made here, so a test that writes nothing still has an existing,
        // empty folder to watch.
        QVERIFY(QDir().mkpath(folder()));
    }

    void loadsTopLevelMarkdownFilesSortedByCodePoint()
    {
        writeFixture();
        m_settings.setTemplatesFolderPath(folder());
        TemplateSyncService service(m_settings);
        const QList<ObsidianTemplate> templates = service.syncedTemplates();
        // Code point order puts '.' (2e) before 'M' (4d), 'Z' (5a) and 'd' (64), so daily comes
        // last; an alphabetical sort that ignores case would put it before Meeting. SHOUT.MD is
        // missing because the suffix is matched with its case.
        QCOMPARE(TestSupport::namesOf(templates), QStringList({".hidden", "Meeting", "Zebra", "daily"}));

        const ObsidianTemplate *meeting = findByName(templates, QStringLiteral("Meeting"));
        const QString path = folder() + QStringLiteral("/Meeting.md");
        QCOMPARE(meeting->content, QStringLiteral("# Meeting {{title}}"));
        QCOMPARE(meeting->type, TemplateType::synced(path));
        // Nothing has been stored for this template, so this is the default.
        QVERIFY(meeting->showInDropdown);
        QCOMPARE(findByName(templates, QStringLiteral("daily"))->content, QString::fromUtf8("daily \xc3\xa9"));
    }

    void identifiersComeFromThePath()
    {
        TestSupport::writeFile(folder(), QStringLiteral("Meeting.md"), "x");
        const QString path = folder() + QStringLiteral("/Meeting.md");
        const QUuid expected = TemplateSyncService::identifierForPath(path);
        // The identifier is the first 16 of the 32 SHA-256 bytes of the UTF-8 path, taken over
        // unchanged. It depends on nothing but the path, so settings stored under it still apply
        // after a reload.
        QCOMPARE(expected.toRfc4122(), QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).first(16));

        // A trailing slash in the setting must not reach the file path: "templates/" still has to
        // give "templates/Meeting.md" with one slash, or the hash and with it the identifier would
        // differ.
        m_settings.setTemplatesFolderPath(folder() + QStringLiteral("/"));
        TemplateSyncService service(m_settings);
        QCOMPARE(service.syncedTemplates().size(), 1);
        QCOMPARE(service.syncedTemplates().first().id, expected);
        QCOMPARE(service.syncedTemplates().first().type.filePath(), path);

        // The flag is kept in the settings under the identifier, not in the file, and a load is
        // what brings it into the list.
        m_settings.setSyncedTemplateShowInDropdown(expected, false);
        service.loadSyncedTemplates();
        QVERIFY(!service.syncedTemplates().first().showInDropdown);

        // A renamed file has a new path and so a new identifier. The hidden flag stays with the
        // old one, and Standup appears with the default.
        QVERIFY(QFile::rename(path, folder() + QStringLiteral("/Standup.md")));
        service.loadSyncedTemplates();
        QCOMPARE(service.syncedTemplates().first().name, QStringLiteral("Standup"));
        QVERIFY(service.syncedTemplates().first().id != expected);
        QVERIFY(service.syncedTemplates().first().showInDropdown);
    }

    void missingOrUnsetFolderGivesAnEmptyList_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::newRow("unset") << QString();
        QTest::newRow("empty") << "";
        QTest::newRow("missing") << "/nonexistent/mirvale-templates";
    }
    void missingOrUnsetFolderGivesAnEmptyList()
    {
        QFETCH(QString, setting);
        TestSupport::writeFile(folder(), QStringLiteral("Meeting.md"), "x");
        m_settings.setTemplatesFolderPath(folder());
        TemplateSyncService service(m_settings);
        // One entry is loaded first, so the empty list at the end proves that the reload drops old
        // entries and not just that nothing was ever found.
        QCOMPARE(service.syncedTemplates().size(), 1);
        // A null string stands for no setting at all, while an empty one is stored as an empty
        // path; the rows keep the two cases apart.
        m_settings.setTemplatesFolderPath(setting.isNull() ? std::nullopt : std::optional<QString>(setting));
        service.loadSyncedTemplates();
        QVERIFY(service.syncedTemplates().isEmpty());
    }

    void newFileInTheWatchedFolderIsPickedUp()
    {
        m_settings.setTemplatesFolderPath(folder());
        TemplateSyncService service(m_settings);
        QVERIFY(service.syncedTemplates().isEmpty());
        TestSupport::writeFile(folder(), QStringLiteral("Fresh.md"), "new");
        // No load is called here, so the entry can come only from the watch. The macro keeps the
        // event loop running until the names match or its timeout passes.
        QTRY_COMPARE(TestSupport::namesOf(service.syncedTemplates()), QStringList {"Fresh"});
    }

    void vanishedFolderEmptiesTheList()
    {
        TestSupport::writeFile(folder(), QStringLiteral("Meeting.md"), "x");
        m_settings.setTemplatesFolderPath(folder());
        TemplateSyncService service(m_settings);
        QCOMPARE(service.syncedTemplates().size(), 1);
        QVERIFY(QDir(folder()).removeRecursively());
        QTRY_VERIFY(service.syncedTemplates().isEmpty());
    }

    // The folder and, in the second row, its parent too are deleted and made again.
    void recreatedFolderIsWatchedAgain_data()
    {
        QTest::addColumn<QString>("removed");
        QTest::newRow("the folder") << "templates";
        // An empty name leaves "outer/" as the path to delete, so the parent goes together with
        // the templates folder in it.
        QTest::newRow("its parent as well") << "";
    }
    void recreatedFolderIsWatchedAgain()
    {
        QFETCH(QString, removed);
        // One level deeper than folder(), so that a parent can be deleted without touching the
        // temporary root.
        const QString nested = m_root->filePath(QStringLiteral("outer/templates"));
        TestSupport::writeFile(nested, QStringLiteral("first.md"), "1");
        m_settings.setTemplatesFolderPath(nested);
        TemplateSyncService service(m_settings);
        QCOMPARE(TestSupport::namesOf(service.syncedTemplates()), QStringList {"first"});

        QVERIFY(QDir(m_root->filePath(QStringLiteral("outer/") + removed)).removeRecursively());
        // The loss has to be noticed before the folder is made again. Otherwise the list could go
        // straight from first to second and the test would not show that the service recovers from
        // an empty state.
        QTRY_VERIFY(service.syncedTemplates().isEmpty());
        TestSupport::writeFile(nested, QStringLiteral("second.md"), "2");
        QTRY_COMPARE(TestSupport::namesOf(service.syncedTemplates()), QStringList {"second"});
        // Finding second.md could be a side effect of noticing the new folder. A further file
        // shows that the new folder itself is being watched.
        TestSupport::writeFile(nested, QStringLiteral("third.md"), "3");
        QTRY_COMPARE(TestSupport::namesOf(service.syncedTemplates()), QStringList({"second", "third"}));
    }

    void clearingTheSettingKeepsTheWatcher()
    {
        m_settings.setTemplatesFolderPath(folder());
        TemplateSyncService service(m_settings);
        m_settings.setTemplatesFolderPath(std::nullopt);
        // With no folder set, this call must leave the watch on the old folder running; the write
        // that follows is what reveals it.
        service.startMonitoring();
        TestSupport::writeFile(folder(), QStringLiteral("Later.md"), "x");
        // The running watcher reloads, and a reload with no folder set lists nothing.
        QSignalSpy changes(&service, &TemplateSyncService::syncedTemplatesChanged);
        // The list is empty before and after, so the signal is the only evidence of the reload: it
        // is emitted even when the contents stay the same. Creating the spy after the write loses
        // nothing, as no event is handled in between.
        QVERIFY(changes.wait());
        QVERIFY(service.syncedTemplates().isEmpty());
    }

    void savesContentAtomicallyAndUpdatesTheList()
    {
        TestSupport::writeFile(folder(), QStringLiteral("Meeting.md"), "old");
        m_settings.setTemplatesFolderPath(folder());
        TemplateSyncService service(m_settings);
        ObsidianTemplate edited = service.syncedTemplates().first();
        edited.content = QString::fromUtf8("new \xe2\x9c\x93");
        // A changed name does not rename the file: the save goes to the path held in the entry's
        // type. The list keeps "Renamed" as given until the next load takes the name from the file
        // again.
        edited.name = QStringLiteral("Renamed");
        QSignalSpy changes(&service, &TemplateSyncService::syncedTemplatesChanged);
        service.saveTemplate(edited);

        const QString path = folder() + QStringLiteral("/Meeting.md");
        QCOMPARE(TestSupport::readFile(path), QByteArray("new \xe2\x9c\x93"));
        QCOMPARE(service.syncedTemplates().first(), edited);
        QVERIFY(changes.size() >= 1);
        // Hidden files are included so that a temporary file left over from the atomic write would
        // show up here.
        QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList {"Meeting.md"});

        service.loadSyncedTemplates();
        QCOMPARE(service.syncedTemplates().first().name, QStringLiteral("Meeting"));
    }

    void refusedSavesWriteNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("errorCase");
        QTest::addColumn<QString>("description");
        const QString outside = QStringLiteral("Template file is not a .md file of the templates folder");
        QTest::newRow("regular") << "regular" << int(TemplateSyncError::notSyncedTemplate)
                                 << "Template is not synced with a file";
        QTest::newRow("unknown identifier")
            << "unknown id" << int(TemplateSyncError::outsideTemplatesFolder) << outside;
        QTest::newRow("other path") << "other path" << int(TemplateSyncError::outsideTemplatesFolder) << outside;
        QTest::newRow("folder setting changed")
            << "folder changed" << int(TemplateSyncError::outsideTemplatesFolder) << outside;
    }
    // Each row breaks a different link between the entry, the list and the folder setting.
    // Whichever check refuses the save, both files and the list must be exactly as they were.
    void refusedSavesWriteNothing()
    {
        QFETCH(QString, how);
        QFETCH(int, errorCase);
        QFETCH(QString, description);
        TestSupport::writeFile(folder(), QStringLiteral("Meeting.md"), "old");
        const QString elsewhere = m_root->filePath(QStringLiteral("elsewhere.md"));
        TestSupport::writeFile(m_root->path(), QStringLiteral("elsewhere.md"), "keep");
        m_settings.setTemplatesFolderPath(folder());
        TemplateSyncService service(m_settings);
        const QList<ObsidianTemplate> before = service.syncedTemplates();

        ObsidianTemplate entry = before.first();
        entry.content = QStringLiteral("overwritten");
        if (how == QLatin1String("regular")) {
            // The entry keeps its listed identifier but no longer names a file, which is reported
            // as an error of its own.
            entry.type = TemplateType::regular();
        } else if (how == QLatin1String("unknown id")) {
            // This entry agrees with itself, as its identifier is the hash of its path, but no
            // listed template has that identifier.
            entry = ObsidianTemplate {TemplateSyncService::identifierForPath(elsewhere), QStringLiteral("elsewhere"),
                QStringLiteral("overwritten"), true, TemplateType::synced(elsewhere)};
        } else if (how == QLatin1String("other path")) {
            // The reverse case: a listed identifier combined with the path of a file outside the
            // folder.
            entry.type = TemplateType::synced(elsewhere);
        } else {
            // The entry is untouched and still listed, but its file now lies one level below the
            // configured folder. The save must go by the setting as it is now, not as it was when
            // the list was loaded.
            m_settings.setTemplatesFolderPath(m_root->path());
        }

        try {
            service.saveTemplate(entry);
            QFAIL("saved");
        } catch (const TemplateSyncError &error) {
            QCOMPARE(int(error.errorCase()), errorCase);
            QCOMPARE(error.description(), description);
        }
        QCOMPARE(TestSupport::readFile(folder() + QStringLiteral("/Meeting.md")), QByteArray("old"));
        QCOMPARE(TestSupport::readFile(elsewhere), QByteArray("keep"));
        QCOMPARE(service.syncedTemplates(), before);
    }

    void failedWriteKeepsFileAndList_data()
    {
        QTest::addColumn<int>("length");
        // Beyond the write buffer the text is written at once; a short one only at the end.
        QTest::newRow("long text") << 64 * 1024;
        QTest::newRow("short text") << 20;
    }
    void failedWriteKeepsFileAndList()
    {
        QFETCH(int, length);
        TestSupport::writeFile(folder(), QStringLiteral("Meeting.md"), "old");
        m_settings.setTemplatesFolderPath(folder());
        TemplateSyncService service(m_settings);
        const QList<ObsidianTemplate> before = service.syncedTemplates();
        ObsidianTemplate edited = before.first();
        edited.content = QString(length, QLatin1Char('x'));

        // Declared outside the try block so that the checks run after the size limit object has
        // been destroyed.
        std::optional<TemplateSyncError> thrown;
        try {
            // Both lengths, 65536 and 20, exceed this 16, so each row fails, the long one while
            // writing and the short one when the buffer is flushed.
            const FileSizeLimit limit(16);
            service.saveTemplate(edited);
        } catch (const TemplateSyncError &error) {
            thrown = error;
        }

        QVERIFY(thrown);
        QCOMPARE(thrown->errorCase(), TemplateSyncError::writeError);
        QVERIFY2(thrown->description().startsWith(QStringLiteral("Failed to write template file: ")),
            qPrintable(thrown->description()));
        QCOMPARE(TestSupport::readFile(folder() + QStringLiteral("/Meeting.md")), QByteArray("old"));
        // The failed attempt must leave no partial file beside the original, not even a hidden
        // one.
        QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList {"Meeting.md"});
        QCOMPARE(service.syncedTemplates(), before);
    }

    void fileChangedSinceItWasListedIsNotOverwritten_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<int>("errorCase");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("rewritten") << false << int(TemplateSyncError::changedOutside) << QStringList {"newer"};
        QTest::newRow("deleted") << true << int(TemplateSyncError::fileNotFound) << QStringList {};
    }
    void fileChangedSinceItWasListedIsNotOverwritten()
    {
        QFETCH(bool, deleted);
        QFETCH(int, errorCase);
        QFETCH(QStringList, listed);
        TestSupport::writeFile(folder(), QStringLiteral("Meeting.md"), "old");
        m_settings.setTemplatesFolderPath(folder());
        TemplateSyncService service(m_settings);
        ObsidianTemplate edited = service.syncedTemplates().first();
        edited.content = QStringLiteral("old, edited");
        // Changed before the folder watch has reported anything.
        const QString path = folder() + QStringLiteral("/Meeting.md");
        // Nothing runs the event loop between this change and the save, so the list still holds
        // "old" and the save has to find the difference on disk by itself.
        if (deleted)
            QVERIFY(QFile::remove(path));
        else
            TestSupport::writeFile(folder(), QStringLiteral("Meeting.md"), "newer");

        std::optional<TemplateSyncError> thrown;
        try {
            service.saveTemplate(edited);
        } catch (const TemplateSyncError &error) {
            thrown = error;
        }
        QVERIFY(thrown);
        QCOMPARE(int(thrown->errorCase()), errorCase);
        // A save must not bring a deleted file back.
        QCOMPARE(QFile::exists(path), !deleted);
        if (!deleted)
            QCOMPARE(TestSupport::readFile(path), QByteArray("newer"));
        QStringList contents;
        for (const ObsidianTemplate &entry : service.syncedTemplates())
            contents.append(entry.content);
        // Compared at once, without waiting: the refused save itself has brought the list up to
        // date, to "newer" in one row and to nothing in the other.
        QCOMPARE(contents, listed);
    }

    void fileRewrittenInPlaceIsReloaded()
    {
        TestSupport::writeFile(folder(), QStringLiteral("Meeting.md"), "old");
        m_settings.setTemplatesFolderPath(folder());
        TemplateSyncService service(m_settings);
        // Truncated and written again, as many editors save: the folder itself does not change.
        TestSupport::writeFile(folder(), QStringLiteral("Meeting.md"), "rewritten");
        QTRY_COMPARE(service.syncedTemplates().first().content, QStringLiteral("rewritten"));
        // A second rewrite shows that the file is still watched after the first reload.
        TestSupport::writeFile(folder(), QStringLiteral("Meeting.md"), "again");
        QTRY_COMPARE(service.syncedTemplates().first().content, QStringLiteral("again"));
    }

    // A link is read through but never written: its target may be any file of the user's.
    void linkedTemplateIsReadOnly_data()
    {
        QTest::addColumn<bool>("linkedWhenListed");
        QTest::newRow("a link when listed") << true;
        QTest::newRow("a link since it was listed") << false;
    }
    void linkedTemplateIsReadOnly()
    {
        QFETCH(bool, linkedWhenListed);
        const QString outside = m_root->filePath(QStringLiteral("outside-secret.md"));
        const QString link = folder() + QStringLiteral("/evil.md");
        TestSupport::writeFile(m_root->path(), QStringLiteral("outside-secret.md"), "secret");
        TestSupport::writeFile(folder(), QStringLiteral("plain.md"), "plain");
        if (linkedWhenListed)
            QVERIFY(QFile::link(QStringLiteral("../outside-secret.md"), link));
        else
            TestSupport::writeFile(folder(), QStringLiteral("evil.md"), "secret");
        m_settings.setTemplatesFolderPath(folder());
        TemplateSyncService service(m_settings);
        ObsidianTemplate edited = *findByName(service.syncedTemplates(), QStringLiteral("evil"));
        QCOMPARE(edited.content, QStringLiteral("secret"));
        // The reason reflects what was found at listing time: it is filled for a link and empty
        // for a file that becomes one later.
        QCOMPARE(service.readOnlyReason(edited.id).isEmpty(), !linkedWhenListed);
        QVERIFY(service.readOnlyReason(findByName(service.syncedTemplates(), QStringLiteral("plain"))->id).isEmpty());
        if (!linkedWhenListed) {
            QVERIFY(QFile::remove(link));
            QVERIFY(QFile::link(QStringLiteral("../outside-secret.md"), link));
        }

        edited.content = QStringLiteral("overwritten");
        try {
            service.saveTemplate(edited);
            QFAIL("saved");
        } catch (const TemplateSyncError &error) {
            QCOMPARE(error.errorCase(), TemplateSyncError::linkedFile);
            QCOMPARE(error.description(),
                QStringLiteral("Template file is a link to another file, so it is read-only here"));
        }
        QCOMPARE(TestSupport::readFile(outside), QByteArray("secret"));
        // A save that renames a new file into place would replace the link and leave the target
        // alone, so checking the target is not enough.
        QVERIFY(QFileInfo(link).isSymLink());
    }

    void deletedFolderMakesSaveFail()
    {
        TestSupport::writeFile(folder(), QStringLiteral("Meeting.md"), "old");
        m_settings.setTemplatesFolderPath(folder());
        TemplateSyncService service(m_settings);
        ObsidianTemplate edited = service.syncedTemplates().first();
        edited.content = QStringLiteral("new");
        QVERIFY(QDir(folder()).removeRecursively());
        // Saved before the folder event is handled: the list still names the file.
        QVERIFY_THROWS_EXCEPTION(TemplateSyncError, service.saveTemplate(edited));
        // The save must not create the folder again in order to write into it.
        QVERIFY(!QFile::exists(folder()));
    }

    void replaceSyncedTemplateChangesOnlyTheList()
    {
        TestSupport::writeFile(folder(), QStringLiteral("A.md"), "a");
        TestSupport::writeFile(folder(), QStringLiteral("B.md"), "b");
        m_settings.setTemplatesFolderPath(folder());
        TemplateSyncService service(m_settings);
        ObsidianTemplate hidden = service.syncedTemplates().at(1);
        hidden.showInDropdown = false;
        QSignalSpy changes(&service, &TemplateSyncService::syncedTemplatesChanged);
        service.replaceSyncedTemplate(hidden);
        // The signal comes during the call, so no waiting is needed.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(service.syncedTemplates().at(1), hidden);
        QCOMPARE(TestSupport::readFile(folder() + QStringLiteral("/B.md")), QByteArray("b"));

        // The default template matches no entry of the list, so it is neither added nor announced;
        // the count stays at 1.
        service.replaceSyncedTemplate(ObsidianTemplate::defaultTemplate());
        QCOMPARE(changes.size(), 1);
        QCOMPARE(TestSupport::namesOf(service.syncedTemplates()), QStringList({"A", "B"}));
    }
};

// Runs on a core application: the watch and the waits need an event loop but no display.
QTEST_GUILESS_MAIN(TemplateSyncServiceTest)
#include "tst_templatesyncservice.moc"
