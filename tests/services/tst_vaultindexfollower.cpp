// The index follows the stored vault over a real index and real temporary vault folders: an
// existing folder other than the indexed one is built once the setting has settled, whatever the
// field showed before; a stored vault that is no usable folder empties the index with the reason.
#include "IndexTestHelpers.h"
#include "TestSupport.h"
#include "index/TagIndexService.h"
#include "services/SettingsService.h"
#include "services/VaultIndexFollower.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestVaultIndexFollower : public QObject {
    Q_OBJECT

private:
    // Shared by all the tests, so the vaults and the database file stay on disk from one test to
    // the next.
    QTemporaryDir m_folders;
    std::unique_ptr<SettingsService> m_settings;
    std::unique_ptr<TagIndexService> m_index;
    std::unique_ptr<VaultIndexFollower> m_follower;

    // Every file name contains "canvas", the word foundNotes() searches for, so the number of hits
    // equals the number of notes. With 0 notes nothing is written.
    QString makeVault(const QString &name, int notes)
    {
        const QString folder = m_folders.filePath(name);
        for (int i = 0; i < notes; ++i)
            TestSupport::writeFile(folder, QStringLiteral("%1 canvas %2.md").arg(name).arg(i), "# Note\n\ntext\n");
        return folder;
    }

    int foundNotes()
    {
        return int(
            IndexTestHelpers::resultOf(m_index->searchNotes(QStringLiteral("canvas"), QString())).results.size());
    }

    void waitForSettled()
    {
        // The order matters: a build starts only once the pending follow has run, so asking about
        // indexing first could see the idle time before it.
        QTRY_VERIFY_WITH_TIMEOUT(!m_follower->isFollowPending(), IndexTestHelpers::indexTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_index->isIndexing(), IndexTestHelpers::indexTimeoutMs);
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::prepareApplication();
        QVERIFY(m_folders.isValid());
    }

    void init()
    {
        TestSupport::clearSettings();
        m_settings = std::make_unique<SettingsService>();
        m_index = std::make_unique<TagIndexService>(m_folders.filePath(QStringLiteral("TagIndex.db")));
        m_follower = std::make_unique<VaultIndexFollower>(*m_settings, *m_index);
        const QString vaultA = makeVault(QStringLiteral("A"), 5);
        m_settings->setObsidianFolderPath(vaultA);
        // Vault A is built directly, so when the follower settles it finds the stored folder
        // already indexed. Each test starts from these five notes.
        IndexTestHelpers::buildAndWait(*m_index, vaultA);
        waitForSettled();
        QCOMPARE(foundNotes(), 5);
    }

    void cleanup()
    {
        // The follower was given references to the settings and the index, so it goes first. The
        // index goes before init() opens the same database path again.
        m_follower.reset();
        m_index.reset();
    }

    void clearThenPasteBuildsTheNewFolder()
    {
        const QString vaultB = makeVault(QStringLiteral("B"), 2);
        m_settings->setObsidianFolderPath(QString());
        m_settings->setObsidianFolderPath(vaultB);
        // Both values were stored without running the event loop, so nothing has been built yet
        // and only the last one counts once the setting settles.
        QVERIFY(m_follower->isFollowPending());
        waitForSettled();
        QCOMPARE(m_index->indexedVaultPath(), vaultB);
        QCOMPARE(m_index->indexStatus(), IndexStatus::ready());
        QCOMPARE(foundNotes(), 2);
    }

    void unusableVaultEmptiesTheIndex_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("reason");
        const QString missing = m_folders.filePath(QStringLiteral("gone"));
        const QString file = m_folders.filePath(QStringLiteral("note.md"));
        QTest::newRow("missing folder") << missing << "The Obsidian folder does not exist: " + missing;
        QTest::newRow("a file") << file << "The path is not a directory: " + file;
        // Vault A exists in the temporary folder, but a bare name is not looked up there and
        // counts as missing.
        QTest::newRow("relative path") << "A" << QStringLiteral("The Obsidian folder does not exist: A");
        QTest::newRow("cleared") << QString() << QStringLiteral("Please set the Obsidian folder path in Settings.");
    }
    void unusableVaultEmptiesTheIndex()
    {
        QFETCH(QString, stored);
        QFETCH(QString, reason);
        TestSupport::writeFile(m_folders.path(), QStringLiteral("note.md"), "# Not a vault\n");
        m_settings->setObsidianFolderPath(stored);
        waitForSettled();
        QCOMPARE(m_index->indexStatus(), IndexStatus::error(reason));
        QCOMPARE(m_index->indexedVaultPath(), QString());
        QCOMPARE(foundNotes(), 0);

        // The folder the user comes back to is built again.
        m_settings->setObsidianFolderPath(m_folders.filePath(QStringLiteral("A")));
        waitForSettled();
        QCOMPARE(m_index->indexStatus(), IndexStatus::ready());
        QCOMPARE(foundNotes(), 5);
    }

    void sameFolderStoredAgainBuildsNothing()
    {
        QSignalSpy builds(m_index.get(), &TagIndexService::isIndexingChanged);
        // The trailing slash makes the text differ while the folder is the same; the spy would
        // count the start of any build.
        m_settings->setObsidianFolderPath(m_folders.filePath(QStringLiteral("A/")));
        waitForSettled();
        QCOMPARE(builds.count(), 0);
        QCOMPARE(m_index->indexStatus(), IndexStatus::ready());
    }
};

QTEST_GUILESS_MAIN(TestVaultIndexFollower)
#include "tst_vaultindexfollower.moc"
