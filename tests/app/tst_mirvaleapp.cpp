#include "TestSupport.h"
#include "app/MirvaleApp.h"

#include <QTemporaryDir>
#include <QTest>
#include <chrono>

using namespace std::chrono_literals;

// The application object with its real services on a temporary vault: a quit lets the tasks
// that hold the services end (answering the index calls they wait on) before the services go.
class TestMirvaleApp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestSupport::prepareApplication(); }

    void quitLetsARunningSearchEnd()
    {
        TestSupport::clearSettings();
        QTemporaryDir vault;
        QVERIFY(vault.isValid());
        for (int number = 0; number < 3; ++number)
            TestSupport::writeFile(vault.path(), QStringLiteral("Note %1.md").arg(number), "quiet words inside\n");
        SettingsService settings;
        settings.setObsidianFolderPath(vault.path());
        settings.setOnboardingCompleted(true);

        auto app = std::make_unique<MirvaleApp>();
        app->start();
        QTRY_COMPARE(TagIndexService::shared().indexStatus().kind(), IndexStatus::Kind::ready);
        // A full-text search waits on calls to the index on this thread, which the quit must answer.
        QFuture<QList<NoteSearchResult>> search = ObsidianService::shared().searchNotes(QStringLiteral("quiet words"));
        QVERIFY(app->finishTasks(QDeadlineTimer(10s)));
        QVERIFY(search.isFinished());
        QCOMPARE(search.result().size(), 3);
        app.reset();
    }
};

QTEST_MAIN(TestMirvaleApp)
#include "tst_mirvaleapp.moc"
