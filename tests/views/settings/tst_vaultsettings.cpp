// The vault screen over a real index and real temporary vault folders: the folder stored at
// every keystroke, a typed folder built only once its text has settled and only when it is a
// folder, Browse and Rebuild Index at once, and the index section while a build runs.
#include "IndexTestHelpers.h"
#include "SettingsTestServices.h"
#include "TestSupport.h"
#include "views/command/status/IndexStatusBadge.h"
#include "views/controls/CustomTextFieldWithButton.h"
#include "views/controls/FieldLineEdit.h"
#include "views/controls/SecondaryButton.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"
#include "views/settings/BorderlessButton.h"
#include "views/settings/ObsidianVaultSettingsView.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// The folder for the vaults lasts for the whole run, so each test uses vault names of its own. The
// services and the view are new for every test.
class TestVaultSettings : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folders;
    std::unique_ptr<SettingsTestServices> m_services;
    std::unique_ptr<ObsidianVaultSettingsView> m_view;

    // Writes "Note 0.md" and onwards. Tests give vaults different numbers of notes, so the file
    // count later tells which vault was indexed.
    QString makeVault(const QString &name, int notes = 2)
    {
        const QString folder = m_folders.filePath(name);
        for (int i = 0; i < notes; ++i)
            TestSupport::writeFile(folder, QStringLiteral("Note %1.md").arg(i), "# Note\n\nSome text #tag\n");
        // Makes the folder exist even when no notes are asked for.
        QDir().mkpath(folder);
        return folder;
    }

    // Settings and vaults have to be ready before this call, because the view loads the stored
    // folder on opening.
    ObsidianVaultSettingsView &open()
    {
        m_view = std::make_unique<ObsidianVaultSettingsView>(
            m_services->settings, m_services->tagIndex, m_services->folderChooser);
        m_view->resize(650, 600);
        m_view->show();
        // QVERIFY contains a plain return, which a function returning a reference cannot have, so
        // it sits in a lambda. If the window does not show, the test is marked as failed but the
        // view is still returned.
        [&] { QVERIFY(QTest::qWaitForWindowExposed(m_view.get())); }();
        return *m_view;
    }

    // Tells a folder that was never stored (no value) from one stored as empty text.
    std::optional<QString> storedFolder() const { return m_services->settings.obsidianFolderPath(); }

    // Types at the end of the field, as keystrokes.
    void typeInField(const QString &text)
    {
        // end(false) moves the caret without selecting, so the text is appended. Sending single
        // keys matters, since the view reacts to each of them.
        FieldLineEdit *input = m_view->folderField()->input();
        input->setFocus();
        input->end(false);
        QTest::keyClicks(input, text);
    }

    // Pictures go beside the test program for looking at; only the saving is checked.
    void grab(const QString &state)
    {
        const QString path
            = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vaultsettings-%1.png").arg(state));
        QVERIFY(m_view->grab().save(path));
    }

    // Returns at once if the index is ready already. A test waiting for another build has to see
    // that one start first.
    void waitForReady()
    {
        QTRY_COMPARE_WITH_TIMEOUT(
            m_services->tagIndex.indexStatus().kind(), IndexStatus::Kind::ready, IndexTestHelpers::indexTimeoutMs);
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::prepareApplication();
        Theme::setAnimationsEnabled(false);
        QVERIFY(m_folders.isValid());
    }

    void init()
    {
        TestSupport::clearSettings();
        m_services = std::make_unique<SettingsTestServices>();
    }

    // The view goes first because it was built over the services.
    void cleanup()
    {
        m_view.reset();
        m_services.reset();
    }

    void withoutAFolderOnlyTheFolderBlockShows()
    {
        ObsidianVaultSettingsView &view = open();
        QCOMPARE(view.folderField()->text(), QString());
        QCOMPARE(view.folderField()->title(), QStringLiteral("Vault Path"));
        QCOMPARE(view.folderField()->button()->title(), QStringLiteral("Browse"));
        QVERIFY(!view.indexBlock()->isVisible());
        QVERIFY(!view.folderProblem()->isVisible());
        QCOMPARE(view.statusBadge()->text(), QStringLiteral("Index not built"));
        grab(QStringLiteral("empty"));
    }

    // Choosing a folder for the first time stores it and shows the index section but starts no
    // build; that is left to the Rebuild button.
    void browseIntoAnEmptyFieldStoresAndRebuildBuilds()
    {
        const QString vault = makeVault(QStringLiteral("browsed"));
        ObsidianVaultSettingsView &view = open();
        m_services->folderChooser.answers = {vault};
        QSignalSpy builds(&m_services->tagIndex, &TagIndexService::isIndexingChanged);
        QTest::mouseClick(
            view.folderField()->button(), Qt::LeftButton, {}, view.folderField()->button()->frameRect().center());
        QCOMPARE(m_services->folderChooser.requests.size(), 1);
        QCOMPARE(m_services->folderChooser.requests.first().prompt, QStringLiteral("Select Obsidian Vault Folder"));
        QCOMPARE(storedFolder(), vault);
        QCOMPARE(view.folderField()->text(), vault);
        QVERIFY(view.indexBlock()->isVisible());
        QCOMPARE(view.indexLine()->text(), QStringLiteral("Index not built. Build the index to enable fast search."));
        QVERIFY(!view.isBuildPending());
        QCOMPARE(builds.size(), 0);

        QTest::mouseClick(view.rebuildButton(), Qt::LeftButton);
        waitForReady();
        QCOMPARE(m_services->tagIndex.monitoredPath(), vault);
        // Waits, because the line may change a little later than the status it is made from.
        QTRY_VERIFY2(view.indexLine()->text().startsWith(QStringLiteral("Index last updated ")),
            qPrintable(view.indexLine()->text()));
        grab(QStringLiteral("ready"));
    }

    // Differs from the first choice: once a folder was set, picking another one starts a build
    // without waiting for the text to settle.
    void browseReplacingAFolderBuildsAtOnce()
    {
        const QString first = makeVault(QStringLiteral("first"));
        const QString second = makeVault(QStringLiteral("second"), 3);
        m_services->settings.setObsidianFolderPath(first);
        ObsidianVaultSettingsView &view = open();
        QCOMPARE(view.folderField()->text(), first);
        QVERIFY(!view.isBuildPending());

        // The second answer has no value, which plays a cancelled chooser.
        m_services->folderChooser.answers = {second, std::nullopt};
        QTest::mouseClick(
            view.folderField()->button(), Qt::LeftButton, {}, view.folderField()->button()->frameRect().center());
        // Checked straight after the click, so the build has to start within it. This also makes
        // the wait below mean the new build.
        QVERIFY(m_services->tagIndex.isIndexing());
        waitForReady();
        QCOMPARE(m_services->tagIndex.monitoredPath(), second);
        QCOMPARE(m_services->tagIndex.totalFileCount(), 3);

        // Cancelling the chooser changes nothing.
        QTest::mouseClick(
            view.folderField()->button(), Qt::LeftButton, {}, view.folderField()->button()->frameRect().center());
        QCOMPARE(storedFolder(), second);
        QVERIFY(!m_services->tagIndex.isIndexing());
    }

    void aTypedFolderIsStoredAtOnceAndBuiltWhenSettled()
    {
        // Every text on the way is a folder, so a build per keystroke would show.
        const QString start = makeVault(QStringLiteral("a"));
        // The folder passed through on the way has two notes and the final one four, so the count
        // of 4 below shows that the finished path was indexed.
        makeVault(QStringLiteral("ab"));
        const QString typed = makeVault(QStringLiteral("abc"), 4);
        m_services->settings.setObsidianFolderPath(start);
        ObsidianVaultSettingsView &view = open();
        QSignalSpy stored(&m_services->settings, &SettingsService::settingChanged);
        QSignalSpy builds(&m_services->tagIndex, &TagIndexService::isIndexingChanged);

        typeInField(QStringLiteral("b"));
        QCOMPARE(storedFolder(), start + QStringLiteral("b"));
        typeInField(QStringLiteral("c"));
        QCOMPARE(storedFolder(), typed);
        // Two keys, two changes of the setting, but still no build: only the wait for the text to
        // settle has begun.
        QCOMPARE(stored.size(), 2);
        QVERIFY(view.isBuildPending());
        QCOMPARE(builds.size(), 0);

        waitForReady();
        QCOMPARE(m_services->tagIndex.monitoredPath(), typed);
        QCOMPARE(m_services->tagIndex.totalFileCount(), 4);
        QCOMPARE(builds.size(), 2); // one build: started and ended
        QCOMPARE(builds.first().first().toBool(), true);
    }

    void aPathThatIsNotAFolderIsStoredButNotBuilt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("problem");
        QTest::newRow("missing") << "missing"
                                 << "This folder does not exist";
        QTest::newRow("a file") << "note.md"
                                << "This path is not a folder";
    }

    // The path is stored even though it is unusable, the reason appears once the typing has
    // settled, and neither the timer nor the button starts a build from it.
    void aPathThatIsNotAFolderIsStoredButNotBuilt()
    {
        QFETCH(QString, name);
        QFETCH(QString, problem);
        const QString start = makeVault(QStringLiteral("start"));
        TestSupport::writeFile(start, QStringLiteral("note.md"), "# A note\n");
        m_services->settings.setObsidianFolderPath(start);
        ObsidianVaultSettingsView &view = open();
        QSignalSpy builds(&m_services->tagIndex, &TagIndexService::isIndexingChanged);

        typeInField(QLatin1Char('/') + name);
        const QString path = start + QLatin1Char('/') + name;
        QCOMPARE(storedFolder(), path);
        QTRY_VERIFY(view.folderProblem()->isVisible());
        QCOMPARE(view.folderProblem()->text(), problem);
        // The line uses the quiet secondary colour of the theme.
        QCOMPARE(view.folderProblem()->textColor(), Theme::secondary(view.folderProblem()));
        QVERIFY(!view.isBuildPending());
        // Rebuild Index does not build it either.
        QTest::mouseClick(view.rebuildButton(), Qt::LeftButton);
        QCOMPARE(builds.size(), 0);
        grab(QStringLiteral("missing-") + QTest::currentDataTag());

        // Back to a folder: the line goes.
        for (qsizetype i = 0; i <= name.size(); ++i)
            QTest::keyClick(view.folderField()->input(), Qt::Key_Backspace);
        QCOMPARE(storedFolder(), start);
        QTRY_VERIFY(!view.folderProblem()->isVisible());
    }

    // The problem line is late to appear but quick to go, and the stored path is expanded while
    // the field keeps "~" until editing ends.
    void problemLineWaitsWithTheTextAndHomeIsExpanded()
    {
        const QString vault = makeVault(QStringLiteral("home-vault"));
        // Moves the vault under the home folder, where "~" can reach it.
        QVERIFY(QFile::rename(vault, QDir::home().filePath(QStringLiteral("HomeVault"))));
        ObsidianVaultSettingsView &view = open();
        typeInField(QStringLiteral("~/Home"));
        QTRY_VERIFY(view.folderProblem()->isVisible());
        // The next keystroke takes the line away at once: it spoke of the text before it.
        typeInField(QStringLiteral("V"));
        QVERIFY(!view.folderProblem()->isVisible());
        typeInField(QStringLiteral("ault"));
        const QString expanded = QDir::home().filePath(QStringLiteral("HomeVault"));
        QCOMPARE(storedFolder(), expanded);
        QVERIFY(view.isBuildPending());
        // Waits for the settling time to end, after which the path would have been judged a
        // problem if "~" had not been expanded.
        QTRY_VERIFY_WITH_TIMEOUT(!view.isBuildPending(), IndexTestHelpers::indexTimeoutMs);
        QVERIFY(!view.folderProblem()->isVisible());
        // Once editing ends the field shows what is stored.
        QCOMPARE(view.folderField()->text(), QStringLiteral("~/HomeVault"));
        QTest::keyClick(view.folderField()->input(), Qt::Key_Return);
        QCOMPARE(view.folderField()->text(), expanded);
        // This vault no longer lies in the temporary folder, so it has to be removed here.
        QVERIFY(QDir(expanded).removeRecursively());
    }

    // "clearedx" is no folder, yet a build is pending, since the path is judged only when the text
    // has settled. Emptying the field has to cancel that wait.
    void clearingTheFieldHidesTheIndexAndDropsTheWaitingBuild()
    {
        const QString start = makeVault(QStringLiteral("cleared"));
        m_services->settings.setObsidianFolderPath(start);
        ObsidianVaultSettingsView &view = open();
        QVERIFY(view.indexBlock()->isVisible());
        QSignalSpy builds(&m_services->tagIndex, &TagIndexService::isIndexingChanged);
        typeInField(QStringLiteral("x"));
        QVERIFY(view.isBuildPending());
        view.folderField()->input()->selectAll();
        QTest::keyClick(view.folderField()->input(), Qt::Key_Delete);
        QCOMPARE(storedFolder(), QString());
        QVERIFY(!view.indexBlock()->isVisible());
        QVERIFY(!view.isBuildPending());
        QCOMPARE(builds.size(), 0);
    }

    void theIndexSectionFollowsARunningBuild()
    {
        // Enough files for the build to report its progress while it is still running.
        const QString vault = makeVault(QStringLiteral("large"), 120);
        m_services->settings.setObsidianFolderPath(vault);
        ObsidianVaultSettingsView &view = open();
        QStringList lines;
        bool rebuildEnabledWhileIndexing = false;
        connect(&m_services->tagIndex, &TagIndexService::indexedFileCountChanged, &view, [&] {
            // A count may also change when no build is running, and the line then need not show
            // progress.
            if (!m_services->tagIndex.isIndexing())
                return;
            if (lines.isEmpty())
                grab(QStringLiteral("indexing"));
            lines << view.indexLine()->text();
            // Collects over all reports, so a button enabled at a single one of them is enough to
            // fail the check below.
            rebuildEnabledWhileIndexing |= view.rebuildButton()->isEnabled();
        });
        QTest::mouseClick(view.rebuildButton(), Qt::LeftButton);
        // Disabled within the click itself, so a second click cannot start another build.
        QVERIFY(!view.rebuildButton()->isEnabled());
        waitForReady();
        // Without a single recorded line the loop below would pass without checking anything.
        QVERIFY(!lines.isEmpty());
        static const QRegularExpression progress(QStringLiteral("^Indexing (\\d+) of 120 files\\.\\.\\.$"));
        for (const QString &line : std::as_const(lines))
            QVERIFY2(progress.match(line).hasMatch(), qPrintable(line));
        QVERIFY(!rebuildEnabledWhileIndexing);
        QVERIFY(view.rebuildButton()->isEnabled());
        QVERIFY(view.indexLine()->text().startsWith(QStringLiteral("Index last updated ")));
    }

    // The spies are set up before the view opens, because what loading does is the point here: it
    // may store the folder once but must not cost a build each time the screen is visited.
    void returningReloadsTheFolderWithoutABuild()
    {
        const QString vault = makeVault(QStringLiteral("kept"));
        m_services->settings.setObsidianFolderPath(vault);
        QSignalSpy builds(&m_services->tagIndex, &TagIndexService::isIndexingChanged);
        QSignalSpy stored(&m_services->settings, &SettingsService::settingChanged);
        ObsidianVaultSettingsView &view = open();
        QCOMPARE(view.folderField()->text(), vault);
        // Loading stores the same folder again, as every change does.
        QCOMPARE(stored.size(), 1);
        QVERIFY(!view.isBuildPending());
        QCOMPARE(builds.size(), 0);
    }
};

QTEST_MAIN(TestVaultSettings)
#include "tst_vaultsettings.moc"
