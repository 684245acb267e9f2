// The templates of the settings and of the templates folder, read together through the
// library from a real sync service over a temporary folder.
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"
#include "services/SettingsService.h"
#include "services/TemplateLibrary.h"
#include "services/TemplateSyncService.h"

namespace {

ObsidianTemplate storedTemplate(const QString &name, bool visible)
{
    return ObsidianTemplate {
        QUuid::createUuid(), name, name + QStringLiteral(" text"), visible, TemplateType::regular()};
}

} // namespace

// The settings object is shared by all tests, while the sync service and the library are built
// inside each test, once the settings they read are in place.
class TemplateLibraryTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_folder;
    SettingsService m_settings;

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::prepareApplication();
        QVERIFY(m_folder.isValid());
        // B is written before A, so the expected order, A before B, cannot come from the order of
        // creation.
        TestSupport::writeFile(m_folder.path(), QStringLiteral("Synced B.md"), "b");
        TestSupport::writeFile(m_folder.path(), QStringLiteral("Synced A.md"), "a");
    }

    void init()
    {
        // Clearing comes first, as it would otherwise drop the folder path again.
        TestSupport::clearSettings();
        m_settings.setTemplatesFolderPath(m_folder.path());
    }

    // The stored template is hidden and still listed. Synced ones are named after their files
    // without the .md ending.
    void listsStoredThenSynced()
    {
        m_settings.setObsidianTemplates({storedTemplate(QStringLiteral("Stored"), false)});
        const TemplateSyncService templateSync(m_settings);
        const TemplateLibrary library(m_settings, templateSync);
        QCOMPARE(TestSupport::namesOf(library.getAllTemplates()),
            QStringList({QStringLiteral("Stored"), QStringLiteral("Synced A"), QStringLiteral("Synced B")}));
    }

    void lastUsedTemplateMaySyncFromTheFolder_data()
    {
        QTest::addColumn<bool>("storedVisible");
        QTest::addColumn<QString>("lastUsed"); // empty: no identifier stored
        QTest::addColumn<QString>("expected");
        QTest::newRow("synced last used") << true << "Synced B"
                                          << "Synced B";
        QTest::newRow("none, stored visible") << true << ""
                                              << "Stored";
        // With the stored template hidden, the choice moves on to the first synced one. No
        // preference is stored for it, so it counts as shown.
        QTest::newRow("none, stored hidden") << false << ""
                                             << "Synced A";
    }
    void lastUsedTemplateMaySyncFromTheFolder()
    {
        QFETCH(bool, storedVisible);
        QFETCH(QString, lastUsed);
        QFETCH(QString, expected);
        m_settings.setObsidianTemplates({storedTemplate(QStringLiteral("Stored"), storedVisible)});
        const TemplateSyncService templateSync(m_settings);
        // The id of a synced template is known only once the sync service has read the folder, so
        // the row gives a name and the id is looked up here. An empty name matches nothing and
        // leaves no id stored.
        for (const ObsidianTemplate &entry : templateSync.syncedTemplates()) {
            if (entry.name == lastUsed)
                m_settings.setLastUsedTemplateId(entry.id);
        }
        QCOMPARE(TemplateLibrary(m_settings, templateSync).getLastUsedTemplate().name, expected);
    }
};

QTEST_GUILESS_MAIN(TemplateLibraryTest)
#include "tst_templatelibrary.moc"
