// Searches through the real vault service and index on temporary vaults: which index search a query
// goes to, how hits become results, and how a search waits for an index that is not ready.
#include "ObsidianServiceFixture.h"
#include "services/IndexReadinessWait.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

using Fixture = ObsidianServiceFixture;
using namespace std::chrono_literals;

namespace {

// Reads the result only after ruling out an error; a failed search becomes an empty list.
QList<NoteSearchResult> resultOf(QFuture<QList<NoteSearchResult>> future)
{
    if (finishedWithError(future))
        return {};
    return future.result();
}

QStringList namesOf(const QList<NoteSearchResult> &notes)
{
    QStringList names;
    for (const NoteSearchResult &note : notes)
        names.append(note.fileName);
    return names;
}

} // namespace

// Runs whole searches, from the query text to the finished results, against an index built from
// files on disk. Most tests write the same three notes, start the service and search; others first
// bring the index into a certain state or change files between searches. Status, signals and
// results together show whether a search waited, rebuilt or picked up a change.
class TestObsidianServiceSearch : public QObject {
    Q_OBJECT

private:
    Fixture m_fixture;

    // The notes are worded so that the kinds of search give different answers: "plan" is in one
    // file name but in two texts, and "#work" is in two notes.
    void writeVault()
    {
        TestSupport::writeFile(m_fixture.vaultPath(), "Projects/project plan.md", "The project plan. #work");
        TestSupport::writeFile(m_fixture.vaultPath(), "a.b.md", "Ideas for the weekend. #home");
        TestSupport::writeFile(m_fixture.vaultPath(), "Team Meeting.md", "Talk about the plan. #work");
    }

private Q_SLOTS:
    void initTestCase() { TestSupport::prepareApplication(); }
    void init() { m_fixture.reset(); }

    void routesByTheFormOfTheQuery_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("fullText");
        // Expected names are listed in sorted order, where "Team Meeting" precedes "project plan"
        // because capitals sort before small letters.
        QTest::newRow("a tag") << "#work" << QStringList {"Team Meeting", "project plan"} << false;
        QTest::newRow("a tag and a word") << "#work team" << QStringList {"Team Meeting"} << false;
        // A single word looks at names only: "Team Meeting" has "plan" in its text and must not
        // appear.
        QTest::newRow("a word in names") << "plan" << QStringList {"project plan"} << false;
        QTest::newRow("words in texts") << "the plan" << QStringList {"Team Meeting", "project plan"} << true;
        // The space alone turns this into a text search; "weekend" is in no file name, so a search
        // of names would find nothing.
        QTest::newRow("a leading space") << " weekend" << QStringList {"a.b"} << true;
    }

    void routesByTheFormOfTheQuery()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        QFETCH(bool, fullText);
        writeVault();
        ObsidianService &service = m_fixture.start();
        QList<NoteSearchResult> results = resultOf(service.searchNotes(query));
        QStringList found = namesOf(results);
        found.sort(); // dates and ranks of these notes are too close to order them
        QCOMPARE(found, names);
        // A snippet and a score come with text hits only, so all three fields must agree with the
        // expected route.
        for (const NoteSearchResult &result : results) {
            QCOMPARE(result.isFullTextResult, fullText);
            QCOMPARE(result.snippet.has_value(), fullText);
            QCOMPARE(result.relevanceScore.has_value(), fullText);
            QCOMPARE(result.fileURL, QUrl::fromLocalFile(result.filePath));
            QVERIFY(result.filePath.startsWith(m_fixture.vaultPath() + u'/'));
        }
        // first() is allowed here because the names compared above were not empty.
        if (fullText)
            QVERIFY(results.first().snippet->contains(QStringLiteral("<mark>")));
        QVERIFY(m_fixture.toastMessage().isEmpty());
    }

    void givesFreshIdentifiersAndNamesWithoutTheLastExtension()
    {
        writeVault();
        ObsidianService &service = m_fixture.start();
        const QList<NoteSearchResult> first = resultOf(service.searchNotes(QStringLiteral("a.b")));
        const QList<NoteSearchResult> second = resultOf(service.searchNotes(QStringLiteral("a.b")));
        // Cutting the name at its first dot would give "a" instead of "a.b".
        QCOMPARE(namesOf(first), QStringList {QStringLiteral("a.b")});
        QVERIFY(first.first().id != second.first().id);
    }

    void buildsAnIndexNotStartedAndWaitsForIt()
    {
        writeVault();
        ObsidianService &service = m_fixture.start();
        // The search runs before the start-up step has had its turn.
        QCOMPARE(m_fixture.tagIndex->indexStatus(), IndexStatus::notStarted());
        // No event loop has run since start(), so this search itself has to get the index built,
        // and it must return hits from the finished index instead of an empty list.
        const QList<NoteSearchResult> results = resultOf(service.searchNotes(QStringLiteral("#home")));
        QCOMPARE(namesOf(results), QStringList {QStringLiteral("a.b")});
        QCOMPARE(m_fixture.tagIndex->indexStatus(), IndexStatus::ready());
    }

    void buildsTheIndexAtStartUp()
    {
        writeVault();
        m_fixture.start();
        // QTRY_COMPARE keeps the event loop running, which gives the start-up step its turn
        // without any search.
        QTRY_COMPARE(m_fixture.tagIndex->indexStatus(), IndexStatus::ready());
        QCOMPARE(m_fixture.tagIndex->maps().fileMetadata().size(), 3);
    }

    void rebuildsAFailedIndex()
    {
        writeVault();
        ObsidianService &service = m_fixture.start();
        // Building from a folder that doesn't exist is a simple way to put the index into its
        // error state.
        const QFuture<void> failed = m_fixture.tagIndex->buildIndex(m_fixture.vaultPath() + QStringLiteral("/missing"));
        QTRY_VERIFY(failed.isFinished());
        QCOMPARE(m_fixture.tagIndex->indexStatus().kind(), IndexStatus::Kind::error);
        // The search must not stop at the earlier error: it finds the note only if the index is
        // built again from the real vault.
        QCOMPARE(namesOf(resultOf(service.searchNotes(QStringLiteral("meeting")))), QStringList {"Team Meeting"});
    }

    void waitsForABuildStartedElsewhere()
    {
        writeVault();
        ObsidianService &service = m_fixture.start();
        // The spy is attached before the build starts, so it catches both changes of the flag, to
        // building and back.
        QSignalSpy builds(m_fixture.tagIndex.get(), &TagIndexService::isIndexingChanged);
        m_fixture.tagIndex->buildIndex(m_fixture.vaultPath());
        QCOMPARE(m_fixture.tagIndex->indexStatus(), IndexStatus::building());
        QElapsedTimer searching;
        searching.start();
        const QList<NoteSearchResult> results = resultOf(service.searchNotes(QStringLiteral("#work")));
        // The product of attempts and pause is the longest time a search waits for the index.
        // Staying below it means the wait ended because the build did, so both "#work" notes must
        // be there.
        if (searching.elapsed()
            < std::chrono::milliseconds(IndexReadinessWait::attempts * IndexReadinessWait::pause).count()) {
            // Answered before a search stops waiting: the build's end let it go on.
            QCOMPARE(results.size(), 2);
        } else {
            // A loaded machine built three notes more slowly than a search waits; the search went on
            // with what the index held, and the next one finds the built notes.
            QTRY_COMPARE_WITH_TIMEOUT(builds.size(), 2, 60000);
            QCOMPARE(resultOf(service.searchNotes(QStringLiteral("#work"))).size(), 2);
        }
        // A second build started by the search or by the start-up step would raise the count to 4.
        QCOMPARE(builds.size(), 2); // one build: started, ended
    }

    void seesANoteWrittenJustBeforeTheSearch()
    {
        writeVault();
        ObsidianService &service = m_fixture.start();
        // This search leaves a ready index that doesn't know the tag, so the next one can only
        // succeed by noticing the new file.
        QCOMPARE(resultOf(service.searchNotes(QStringLiteral("#fresh"))).size(), 0);
        // The three folders are new as well, so the change lies below directories the index has
        // not seen yet.
        TestSupport::writeFile(m_fixture.vaultPath(), "one/two/three/fresh.md", "Just written. #fresh");
        QCOMPARE(namesOf(resultOf(service.searchNotes(QStringLiteral("#fresh")))), QStringList {"fresh"});
        // Two words go to the text search, which checks that the text was stored along with the
        // tag and name.
        QCOMPARE(namesOf(resultOf(service.searchNotes(QStringLiteral("just written")))), QStringList {"fresh"});
    }

    void answersFromTheStoreRightAfterAChange()
    {
        writeVault();
        ObsidianService &service = m_fixture.start();
        QTRY_COMPARE(m_fixture.tagIndex->indexStatus(), IndexStatus::ready());
        // The watcher's own scans run at once after every change, beside the searches' scans.
        m_fixture.tagIndex->setMonitoringIntervals(0ms, 1h);
        const QString path = m_fixture.vaultPath() + QStringLiteral("/changing.md");
        // Requires exactly one hit, found by its text. The queries passed in have two words, which
        // keeps them away from the search of names.
        const auto foundByText = [&service](const QString &query) {
            const QList<NoteSearchResult> results = resultOf(service.searchNotes(query));
            return results.size() == 1 && results.first().fileName == QStringLiteral("changing")
                && results.first().isFullTextResult && results.first().snippet->contains(QStringLiteral("<mark>"));
        };
        // Each round races a search against the watcher's scan four times.
        for (int i = 0; i < 25; ++i) {
            // Each round uses new words, so a leftover from an earlier round can't pass for a
            // fresh hit. In round 3 "note written3" is found, then "note edited3x" replaces it.
            const QString written = QStringLiteral("written%1").arg(i);
            const QString edited = QStringLiteral("edited%1x").arg(i);
            TestSupport::writeFile(m_fixture.vaultPath(), "changing.md", ("A note " + written).toUtf8());
            QVERIFY2(foundByText("note " + written), qPrintable(written));
            TestSupport::writeFile(m_fixture.vaultPath(), "changing.md", ("A note " + edited).toUtf8());
            QVERIFY2(foundByText("note " + edited), qPrintable(edited));
            // The word "note" is still in the file, so an empty answer also shows that one
            // matching word is not enough.
            QVERIFY(resultOf(service.searchNotes("note " + written)).isEmpty());
            QVERIFY(QFile::remove(path));
            // After the removal the last text must be gone from the store too, before the next
            // round writes the same path again.
            QVERIFY(resultOf(service.searchNotes("note " + edited)).isEmpty());
        }
    }

    void checksTheVaultFirst()
    {
        m_fixture.settings.setObsidianFolderPath(QString());
        ObsidianService &service = m_fixture.start();
        QCOMPARE(finishedWithError(service.searchNotes(QStringLiteral("plan"))), ObsidianError::noFolderPath);
        QCOMPARE(m_fixture.toastMessage(), QStringLiteral("Set up this command first in the app settings"));
        // A search normally builds an index that was not started; the status shows that the
        // missing vault ended this one before that step.
        QCOMPARE(m_fixture.tagIndex->indexStatus(), IndexStatus::notStarted());
    }
};

QTEST_MAIN(TestObsidianServiceSearch)
#include "tst_obsidianservice_search.moc"
