// Searches, notes and quitting on machines with few cores: the global pool and the index's workers
// limited to 1, 2 and 4 threads while a build runs and while fallback searches run at once. A deadline
// that passes ends the program at once, so that a hang fails instead of holding the test until CTest
// kills it.
#include "ObsidianServiceFixture.h"

#include <QElapsedTimer>
#include <QThreadPool>
#include <QtTest>

using Fixture = ObsidianServiceFixture;

namespace {

// How long a search may take once its readiness wait is over: time for a loaded machine.
const qint64 searchSlackMs = 2500;
const qint64 readinessWaitMs = 3000;
// Past this, something hangs.
const int hangMs = 60000;

// Names, tags and full text, each found in every note.
const QStringList typedQueries {QStringLiteral("note"), QStringLiteral("#work"), QStringLiteral("note 1"),
    QStringLiteral("alpha beta"), QStringLiteral("not"), QStringLiteral("about gamma"), QStringLiteral("note 2"),
    QStringLiteral("#work note")};

void writeNotes(const QString &vault, int count)
{
    for (int i = 0; i < count; ++i)
        TestSupport::writeFile(vault, QStringLiteral("note %1.md").arg(i),
            QStringLiteral("Note %1 about alpha beta gamma #work\n").arg(i).toUtf8());
}

template<typename T> void finishOrAbort(const QFuture<T> &future, const char *what, int timeoutMs = hangMs)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, timeoutMs))
        qFatal("%s did not finish within %d ms", what, timeoutMs);
}

// Searches started one after another as typing does, each with the time from its start to its answer.
struct TypedSearches {
    QList<QFuture<QList<NoteSearchResult>>> futures;
    QList<qint64> answeredAfterMs;

    void type(ObsidianService &service, const QStringList &queries, int pauseMs)
    {
        for (const QString &query : queries) {
            const qsizetype at = futures.size();
            answeredAfterMs.append(-1);
            QElapsedTimer started;
            started.start();
            futures.append(service.searchNotes(query));
            futures.last().then(QCoreApplication::instance(),
                [this, at, started](const QList<NoteSearchResult> &) { answeredAfterMs[at] = started.elapsed(); });
            QTest::qWait(pauseMs);
        }
    }

    void finish()
    {
        for (const auto &future : std::as_const(futures))
            finishOrAbort(future, "A search");
        // The times are taken on this thread, once each answer's continuation has had its turn.
        if (!QTest::qWaitFor([this] { return !answeredAfterMs.contains(-1); }, hangMs))
            qFatal("A search's answer was not seen");
    }
};

} // namespace

class TestObsidianServiceWorkers : public QObject {
    Q_OBJECT

private:
    Fixture m_fixture;
    int m_initialThreads = 0;

    static void threadCounts()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("1 thread") << 1;
        QTest::newRow("2 threads") << 2;
        QTest::newRow("4 threads") << 4;
    }

    void limitThreads()
    {
        QFETCH(int, threads);
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
    }

    void createNoteAndFindIt(const QString &title)
    {
        const QFuture<void> note = m_fixture.service->createNote(QStringLiteral("/new_note ") + title, std::nullopt);
        finishOrAbort(note, "The note");
        QVERIFY(m_fixture.vaultEntries().contains(title + QStringLiteral(" - 2026-03-05 140709.md")));
    }

    void shutDownWithinTwoSeconds()
    {
        QElapsedTimer quitting;
        quitting.start();
        m_fixture.tagIndex->shutdown();
        QCOMPARE_LT(quitting.elapsed(), 2000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::prepareApplication();
        m_initialThreads = QThreadPool::globalInstance()->maxThreadCount();
    }

    void init() { m_fixture.reset(); }

    void cleanup()
    {
        m_fixture.reset();
        QThreadPool::globalInstance()->setMaxThreadCount(m_initialThreads);
    }

    void finishesABuildWhileSearchesWait_data() { threadCounts(); }
    void finishesABuildWhileSearchesWait()
    {
        limitThreads();
        writeNotes(m_fixture.vaultPath(), 3000);
        ObsidianService &service = m_fixture.start();
        QTRY_VERIFY(m_fixture.tagIndex->isIndexing());

        TypedSearches searches;
        searches.type(service, typedQueries, 100);
        createNoteAndFindIt(QStringLiteral("Written during the build"));
        searches.finish();
        // A quit waits for this before the services go.
        QVERIFY(!service.hasRunningSearches());
        for (qsizetype i = 0; i < searches.futures.size(); ++i)
            QVERIFY2(searches.answeredAfterMs.at(i) < readinessWaitMs + searchSlackMs, qPrintable(typedQueries.at(i)));

        QTRY_COMPARE_WITH_TIMEOUT(m_fixture.tagIndex->indexStatus(), IndexStatus::ready(), hangMs);
        const QFuture<QList<NoteSearchResult>> afterBuild = service.searchNotes(QStringLiteral("alpha beta"));
        finishOrAbort(afterBuild, "The search after the build");
        QVERIFY(!afterBuild.result().isEmpty());
        QVERIFY(afterBuild.result().first().isFullTextResult);
        shutDownWithinTwoSeconds();
    }

    void answersFallbackSearchesAtOnce_data() { threadCounts(); }
    void answersFallbackSearchesAtOnce()
    {
        limitThreads();
        writeNotes(m_fixture.vaultPath(), 300);
        ObsidianService &service = m_fixture.start();
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture.tagIndex->indexStatus(), IndexStatus::ready(), hangMs);

        // Parts of words: the full-text store finds no such token, the in-memory search does.
        TypedSearches searches;
        searches.type(service, QStringList(8, QStringLiteral("lph eta")), 0);
        createNoteAndFindIt(QStringLiteral("Written beside the searches"));
        searches.finish();
        for (const auto &future : std::as_const(searches.futures)) {
            QCOMPARE(future.result().size(), 50);
            QVERIFY(!future.result().first().isFullTextResult);
        }
        for (const qint64 answeredAfter : std::as_const(searches.answeredAfterMs))
            QCOMPARE_LT(answeredAfter, searchSlackMs);
        shutDownWithinTwoSeconds();
    }
};

QTEST_GUILESS_MAIN(TestObsidianServiceWorkers)
#include "tst_obsidianservice_workers.moc"
