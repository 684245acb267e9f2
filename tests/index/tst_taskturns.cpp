// A search's tasks on the statements pool: every result in its place, never more at once than allowed,
// and a run begun later takes turns with an earlier one instead of waiting for its end.
#include "index/TaskTurns.h"

#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <atomic>
#include <mutex>
#include <thread>

class TestTaskTurns : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runsEveryTaskOnceWithinTheBound_data();
    void runsEveryTaskOnceWithinTheBound();
    void takesTurnsWithARunBegunLater();
};

void TestTaskTurns::runsEveryTaskOnceWithinTheBound_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("mostAtOnce");
    QTest::newRow("no tasks") << 2 << 0 << 8;
    QTest::newRow("one thread") << 1 << 50 << 8;
    QTest::newRow("as many at once as threads") << 4 << 2000 << 8;
    QTest::newRow("fewer at once than threads") << 6 << 500 << 2;
}

void TestTaskTurns::runsEveryTaskOnceWithinTheBound()
{
    QFETCH(int, threads);
    QFETCH(int, count);
    QFETCH(int, mostAtOnce);
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    std::atomic_int running = 0;
    std::atomic_int mostRunning = 0;
    std::atomic_int calls = 0;
    const QList<qint64> squares = TaskTurns::mapped<qint64>(
        pool, count,
        [&](qsizetype index) {
            ++calls;
            const int now = ++running;
            for (int seen = mostRunning; now > seen && !mostRunning.compare_exchange_weak(seen, now);) { }
            --running;
            return qint64(index) * index;
        },
        mostAtOnce);
    QCOMPARE(squares.size(), count);
    for (int index = 0; index < count; ++index)
        QCOMPARE(squares.at(index), qint64(index) * index);
    QCOMPARE(calls.load(), count);
    QVERIFY(mostRunning <= std::min(threads, mostAtOnce));
}

void TestTaskTurns::takesTurnsWithARunBegunLater()
{
    // One thread, as with MIRVALE_WORKER_THREADS=1: a long run, and a short one begun while it runs.
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    const int longCount = 100000;
    const int shortCount = 20;
    std::mutex mutex;
    QByteArray order;
    QSemaphore longRunBegun;
    auto record = [&](char run) {
        const std::lock_guard lock(mutex);
        order.append(run);
    };
    std::thread longRun([&] {
        TaskTurns::run(pool, longCount, [&](qsizetype index) {
            record('L');
            if (index == 0)
                longRunBegun.release();
        });
    });
    longRunBegun.acquire();
    std::thread shortRun([&] { TaskTurns::run(pool, shortCount, [&](qsizetype) { record('S'); }); });
    shortRun.join();
    longRun.join();

    QCOMPARE(order.count('L'), longCount);
    QCOMPARE(order.count('S'), shortCount);
    // From its first task on, the short run's tasks alternate with the long run's, and it ends first.
    const qsizetype first = order.indexOf('S');
    const qsizetype last = order.lastIndexOf('S');
    QVERIFY(last < order.lastIndexOf('L'));
    const QByteArray between = order.mid(first, last - first + 1);
    QVERIFY2(!between.contains("LL") && !between.contains("SS"), between.constData());
}

QTEST_GUILESS_MAIN(TestTaskTurns)
#include "tst_taskturns.moc"
