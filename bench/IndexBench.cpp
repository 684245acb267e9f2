// Benchmarks of the search index on a vault folder, with the classes the application uses.
// Each figure is printed as one "name: value unit" line.
//
//   mirvale_bench build VAULT DATABASE           a first build, its checkpoint included, and SQLite alone
//   mirvale_bench restart VAULT DATABASE         a start on the vault indexed before, unchanged since
//   mirvale_bench rescan VAULT DATABASE          idle change scans of the whole tree, as the timer runs them
//   mirvale_bench refresh VAULT DATABASE         idle refreshes, as the vault service runs them before a search
//   mirvale_bench idle VAULT DATABASE SECONDS    processor time and memory of the built index left to its timer
//   mirvale_bench search VAULT DATABASE [QUERY...] each query as the vault service runs it, with its refresh;
//                                                a one-word query also as full text; without queries a set
//                                                for generated vaults, a prefix and a no-match among them
//   mirvale_bench follow VAULT DATABASE N        how soon N new notes, an edit and N removals in a folder
//                                                below the vault are searchable, with no search asking
//   mirvale_bench touched VAULT DATABASE N       a change scan after N notes were touched
//   mirvale_bench cjk-vault FOLDER N [SEED]      writes N Chinese, Japanese and Korean notes into FOLDER
// The baselines printed beside them: a bare stat walk of the tree in C, and ripgrep when installed;
// mirvale_fts_floor (fts_floor.c) is the reference the build is measured against.
#include "CjkVaultWriter.h"
#include "index/IndexStatus.h"
#include "index/TagIndexService.h"
#include "index/build/MarkdownFileFinder.h"
#include "index/scan/VaultMonitor.h"
#include "index/search/SearchQuery.h"
#include "index/store/SqliteConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <utime.h>

namespace {

void printFigure(const char *name, qint64 value, const char *unit)
{
    std::printf("%s: %lld %s\n", name, static_cast<long long>(value), unit);
    std::fflush(stdout);
}

qint64 peakResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void printPeakResidentMegabytes()
{
    std::printf("build_peak_rss: %lld MB (target: at most 300 MB at 100k notes)\n",
        static_cast<long long>(peakResidentKilobytes() / 1024));
    std::fflush(stdout);
}

qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

qint64 processCpuMilliseconds()
{
    struct rusage usage { };
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

qint64 threadCpuMilliseconds()
{
    struct timespec time { };
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1'000'000;
}

struct FillTime {
    qint64 wallMs = -1;
    qint64 cpuMs = -1; // steadier than the wall clock on a busy machine
};

// SQLite alone reading the notes and putting their raw texts into a bare FTS5 table with the tokenizer,
// in one transaction, the WAL copied back at the end: what the index build does, without the cleaning.
FillTime fillBareTable(const QStringList &files, const QString &databasePath, const QByteArray &tokenizer)
{
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(databasePath + QLatin1String(suffix));
    FillTime time;
    {
        SqliteConnection connection;
        if (!connection.open(databasePath))
            return time;
        QElapsedTimer timer;
        timer.start();
        const qint64 cpuStart = threadCpuMilliseconds();
        QList<QByteArray> texts;
        texts.reserve(files.size());
        for (const QString &path : files) {
            QFile file(path);
            texts.append(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        const QByteArray create = "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                                  "CREATE VIRTUAL TABLE raw_fts USING fts5(path UNINDEXED, content, tokenize = '"
            + tokenizer + "'); BEGIN;";
        if (connection.execute(create.constData()) != SQLITE_OK)
            return time;
        SqliteStatement insert(connection, "INSERT INTO raw_fts(path, content) VALUES (?, ?)");
        for (qsizetype i = 0; i < texts.size(); ++i) {
            insert.bindText(1, files.at(i));
            insert.bindUtf8(2, texts.at(i));
            insert.step();
            insert.reset();
        }
        connection.execute("COMMIT; PRAGMA wal_checkpoint(TRUNCATE);");
        time = {timer.elapsed(), threadCpuMilliseconds() - cpuStart};
    }
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(databasePath + QLatin1String(suffix));
    return time;
}

// The bare table filled with each tokenizer in turn, twice, and the least processor time of each.
void printFillBaselines(const QStringList &files, const QString &databasePath, qint64 buildMs)
{
    const QByteArray tokenizers[] = {"porter unicode61", "porter cjk_bigram"};
    qint64 leastCpuMs[] = {-1, -1};
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 2; ++i) {
            const FillTime time = fillBareTable(files, databasePath, tokenizers[i]);
            if (round == 0 && i == 0) {
                printFigure("sqlite_fts5_baseline", time.wallMs, "ms");
                std::printf("build_vs_baseline: %.2f x (target: at most 1.6 x at 100k notes; mirvale_fts_floor is "
                            "the reference)\n",
                    time.wallMs > 0 ? double(buildMs) / double(time.wallMs) : 0.0);
            }
            if (time.cpuMs >= 0 && (leastCpuMs[i] < 0 || time.cpuMs < leastCpuMs[i]))
                leastCpuMs[i] = time.cpuMs;
        }
    }
    printFigure("fts5_fill_cpu porter unicode61", leastCpuMs[0], "ms");
    printFigure("fts5_fill_cpu porter cjk_bigram", leastCpuMs[1], "ms");
    if (leastCpuMs[0] > 0 && leastCpuMs[1] > 0)
        std::printf("fill_cjk_bigram_vs_unicode61: %.3f x\n", double(leastCpuMs[1]) / double(leastCpuMs[0]));
}

qint64 databaseBytes(const QString &database)
{
    qint64 bytes = 0;
    for (const char *suffix : {"", "-wal"})
        bytes += QFileInfo(database + QLatin1String(suffix)).size();
    return bytes;
}

void removeDatabase(const QString &database)
{
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(database + QLatin1String(suffix));
}

// One build of the vault by a new index on the database, as at a start; returns the milliseconds until
// it is ready, or -1 when it failed. The index is gone when this returns, and its checkpoint done.
qint64 timedBuild(
    const QString &vault, const QString &database, qint64 *checkpointMs = nullptr, qint64 *cpuMs = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    const qint64 cpuStart = processCpuMilliseconds();
    auto index = std::make_unique<TagIndexService>(database);
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(index->buildIndex(vault));
    loop.exec();
    const qint64 readyMs = timer.elapsed();
    if (index->indexStatus() != IndexStatus::ready()) {
        std::fprintf(stderr, "build failed: %s\n", qUtf8Printable(index->indexStatus().message()));
        return -1;
    }
    // The WAL is copied back into the database on the writer once the build has ended; the index's
    // end waits for it.
    timer.restart();
    index.reset();
    if (checkpointMs)
        *checkpointMs = timer.elapsed();
    if (cpuMs)
        *cpuMs = processCpuMilliseconds() - cpuStart;
    return readyMs;
}

int runBuild(const QStringList &arguments)
{
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: mirvale_bench build VAULT DATABASE\n");
        return 2;
    }
    const QString vault = arguments.at(0);
    const QString database = QFileInfo(arguments.at(1)).absoluteFilePath();
    const QStringList files = MarkdownFileFinder::findMarkdownFiles(vault, *QThreadPool::globalInstance());
    qint64 bytes = 0;
    for (const QString &path : files)
        bytes += QFileInfo(path).size();

    // A first build: no row to keep.
    removeDatabase(database);
    qint64 checkpointMs = 0;
    qint64 cpuMs = 0;
    const qint64 readyMs = timedBuild(vault, database, &checkpointMs, &cpuMs);
    if (readyMs < 0)
        return 1;
    const qint64 buildMs = readyMs + checkpointMs;

    printFigure("notes", files.size(), "notes");
    printFigure("bytes", bytes, "bytes");
    printFigure("build_until_ready", readyMs, "ms");
    printFigure("checkpoint_after_build", checkpointMs, "ms");
    printFigure("build", buildMs, "ms");
    printFigure("build_cpu", cpuMs, "ms");
    printFigure("database", databaseBytes(database), "bytes");
    printPeakResidentMegabytes();
    printFillBaselines(files, database + QStringLiteral(".baseline"), buildMs);
    return 0;
}

void printStatWalkBaseline(const QString &vault);

// A start on a vault indexed before and unchanged since, as at every login.
int runRestart(const QStringList &arguments)
{
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: mirvale_bench restart VAULT DATABASE\n");
        return 2;
    }
    const QString vault = arguments.at(0);
    const QString database = QFileInfo(arguments.at(1)).absoluteFilePath();
    if (timedBuild(vault, database) < 0)
        return 1;
    qint64 checkpointMs = 0;
    const qint64 readyMs = timedBuild(vault, database, &checkpointMs);
    if (readyMs < 0)
        return 1;
    printFigure("restart_until_ready", readyMs, "ms");
    printFigure("restart_checkpoint", checkpointMs, "ms");
    printStatWalkBaseline(vault);
    std::printf("(target: ready within twice the stat walk plus 1 s at 100k notes)\n");
    return 0;
}

const int repeats = 15;

void printMilliseconds(const char *name, double value)
{
    std::printf("%s: %.2f ms\n", name, value);
    std::fflush(stdout);
}

template<typename T> void waitFor(const QFuture<T> &future)
{
    if (future.isFinished())
        return;
    QEventLoop loop;
    QFutureWatcher<T> watcher;
    QObject::connect(&watcher, &QFutureWatcher<T>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    loop.exec();
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

// The median time of repeated runs of the step, in milliseconds.
double medianMilliseconds(const std::function<void()> &step)
{
    QList<double> times;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

struct Timings {
    double median = 0.0;
    double worst = 0.0;
};

Timings timingsOf(QList<double> values)
{
    return {median(values), values.isEmpty() ? 0.0 : *std::max_element(values.cbegin(), values.cend())};
}

double threadCpuMillisecondsPrecise()
{
    struct timespec now { };
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The least a change scan must do: every folder opened and read, every note stat(2)ed.
qint64 statWalk(int folderFd)
{
    qint64 notes = 0;
    DIR *stream = fdopendir(folderFd);
    if (!stream) {
        ::close(folderFd);
        return 0;
    }
    while (const struct dirent *entry = readdir(stream)) {
        if (entry->d_name[0] == '.')
            continue;
        struct stat status;
        if (entry->d_type == DT_DIR) {
            const int child = openat(dirfd(stream), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0)
                notes += statWalk(child);
        } else if (fstatat(dirfd(stream), entry->d_name, &status, 0) == 0) {
            ++notes;
        }
    }
    closedir(stream);
    return notes;
}

void printStatWalkBaseline(const QString &vault)
{
    printMilliseconds("baseline_c_stat_walk", medianMilliseconds([&vault] {
        statWalk(::open(QFile::encodeName(vault).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }));
}

// An index built for the vault, with one scan behind it, so that later scans start from a listed tree.
std::unique_ptr<TagIndexService> builtIndex(const QString &vault, const QString &database)
{
    auto index = std::make_unique<TagIndexService>(QFileInfo(database).absoluteFilePath());
    index->setMonitoringIntervals(std::chrono::hours(1), std::chrono::hours(1));
    waitFor(index->buildIndex(vault));
    if (index->indexStatus() != IndexStatus::ready()) {
        std::fprintf(stderr, "build failed: %s\n", qUtf8Printable(index->indexStatus().message()));
        return nullptr;
    }
    waitFor(index->scanForChanges(index->monitoredPath()));
    waitFor(index->refreshIndex());
    return index;
}

int runRescan(const QStringList &arguments)
{
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: mirvale_bench rescan VAULT DATABASE\n");
        return 2;
    }
    const std::unique_ptr<TagIndexService> index = builtIndex(arguments.at(0), arguments.at(1));
    if (!index)
        return 1;
    printMilliseconds(
        "idle_timer_scan", medianMilliseconds([&index] { waitFor(index->scanForChanges(index->monitoredPath())); }));
    printStatWalkBaseline(arguments.at(0));
    return 0;
}

int runRefresh(const QStringList &arguments)
{
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: mirvale_bench refresh VAULT DATABASE\n");
        return 2;
    }
    const std::unique_ptr<TagIndexService> index = builtIndex(arguments.at(0), arguments.at(1));
    if (!index)
        return 1;
    printMilliseconds("idle_refresh", medianMilliseconds([&index] { waitFor(index->refreshIndex()); }));
    printStatWalkBaseline(arguments.at(0));
    return 0;
}

// The WAL that a build leaves is copied back into the database on the writer once the build has
// ended, which takes seconds on a large vault: waited for, so that it is not counted as idle work.
void waitForCheckpoint(const QString &database)
{
    const QString wal = database + QStringLiteral("-wal");
    QElapsedTimer timer;
    timer.start();
    while (QFileInfo(wal).size() > 0 && timer.elapsed() < 300'000) {
        QEventLoop loop;
        QTimer::singleShot(std::chrono::milliseconds(100), &loop, &QEventLoop::quit);
        loop.exec();
    }
    printFigure("checkpoint_after_build", timer.elapsed(), "ms");
}

// The built index left alone with the intervals the application uses, as a tray utility sits all day.
int runIdle(const QStringList &arguments)
{
    bool validSeconds = false;
    const int seconds = arguments.value(2).toInt(&validSeconds);
    if (arguments.size() != 3 || !validSeconds || seconds <= 0) {
        std::fprintf(stderr, "usage: mirvale_bench idle VAULT DATABASE SECONDS\n");
        return 2;
    }
    const QString database = QFileInfo(arguments.at(1)).absoluteFilePath();
    auto index = std::make_unique<TagIndexService>(database);
    waitFor(index->buildIndex(arguments.at(0)));
    if (index->indexStatus() != IndexStatus::ready()) {
        std::fprintf(stderr, "build failed: %s\n", qUtf8Printable(index->indexStatus().message()));
        return 1;
    }
    // The whole listing that follows every build, so that the figures are of the idle state.
    waitFor(index->scanForChanges(index->monitoredPath()));
    printPeakResidentMegabytes();
    waitForCheckpoint(database);

    const qint64 cpuStart = processCpuMilliseconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(std::chrono::seconds(seconds), &loop, &QEventLoop::quit);
    loop.exec();
    const double percent = 100.0 * double(processCpuMilliseconds() - cpuStart) / double(wall.elapsed());
    std::printf("idle_cpu: %.2f %% of one core (target: at most 0.5 %% at 100k notes)\n", percent);
    std::printf("idle_rss: %lld MB (target: at most 120 MB at 20k notes, 250 MB at 100k)\n",
        static_cast<long long>(residentKilobytes() / 1024));
    std::fflush(stdout);
    return 0;
}

struct SearchRun {
    IndexSearchOutcome outcome;
    double milliseconds = 0.0; // from the call to the answer, after the refresh
    double guiThreadMilliseconds = 0.0; // processor time of this thread meanwhile, the waiting included
};

// One search after its refresh, as full text or by name and tag. A name search is run uncached: a
// removal of a note the index does not hold empties the cache and leaves the maps as they were.
SearchRun timedSearch(TagIndexService &index, const QString &query, bool fullText)
{
    if (!fullText)
        index.removeFile(QStringLiteral("/nonexistent/mirvale-bench.md"));
    waitFor(index.refreshIndex());
    SearchRun run;
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = threadCpuMillisecondsPrecise();
    const QFuture<IndexSearchOutcome> search = fullText ? index.searchContent(query, index.monitoredPath())
                                                        : index.searchNotes(query, index.monitoredPath());
    waitFor(search);
    run.guiThreadMilliseconds = threadCpuMillisecondsPrecise() - cpuStart;
    run.milliseconds = double(timer.nsecsElapsed()) / 1e6;
    run.outcome = search.result();
    return run;
}

// Whether the full-text table answered, or the word search in memory it falls back to.
const char *answeredBy(const IndexSearchOutcome &outcome)
{
    if (outcome.results.isEmpty())
        return "nothing";
    return outcome.results.first().matchType == MatchType::fullText ? "full-text table" : "memory";
}

// How many notes the full-text table matches, however many a search lists.
qint64 fullTextMatches(const QString &database, const QString &query)
{
    SqliteConnection connection;
    if (!connection.open(QFileInfo(database).absoluteFilePath(), SqliteConnection::Access::readOnly))
        return -1;
    SqliteStatement statement(connection, "SELECT count(*) FROM content_fts WHERE content_fts MATCH ?1");
    statement.bindText(1, SearchQuery::prepareFTSQuery(query));
    return statement.step() == SQLITE_ROW ? statement.columnInt64(0) : -1;
}

// Words of the vaults make-vault writes: a name, a tag, two words, a prefix and what no note holds.
const QStringList generatedVaultQueries {QStringLiteral("aabvy"), QStringLiteral("#sqlite"),
    QStringLiteral("aabvy aadg"), QStringLiteral("aqvoy*"), QStringLiteral("aqvo*"), QStringLiteral(" aqvoy"),
    QStringLiteral("zzqxj qqzxv")};

void printSearchFigures(TagIndexService &index, const QString &query, bool fullText, const QString &database)
{
    const SearchRun first = timedSearch(index, query, fullText);
    QList<double> times;
    QList<double> guiTimes;
    for (int i = 0; i < repeats; ++i) {
        const SearchRun run = timedSearch(index, query, fullText);
        times.append(run.milliseconds);
        guiTimes.append(run.guiThreadMilliseconds);
    }
    const Timings total = timingsOf(times);
    const Timings gui = timingsOf(guiTimes);
    std::printf("search \"%s\" as %s: first %.2f ms, median %.2f ms, worst %.2f ms; GUI thread median %.2f ms, "
                "worst %.2f ms; %lld results from the %s\n",
        qUtf8Printable(query), fullText ? "full text" : "name and tag", first.milliseconds, total.median, total.worst,
        gui.median, gui.worst, static_cast<long long>(first.outcome.results.size()), answeredBy(first.outcome));
    if (fullText)
        printFigure("  notes_the_full_text_table_matches", fullTextMatches(database, query), "notes");
}

int runSearch(const QStringList &arguments)
{
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: mirvale_bench search VAULT DATABASE [QUERY...]\n");
        return 2;
    }
    const QString vault = arguments.at(0);
    const std::unique_ptr<TagIndexService> index = builtIndex(vault, arguments.at(1));
    if (!index)
        return 1;
    const QString ripgrep = QStandardPaths::findExecutable(QStringLiteral("rg"));
    const QStringList queries = arguments.size() > 2 ? arguments.mid(2) : generatedVaultQueries;
    for (const QString &query : queries) {
        // As the vault service picks; a word alone is measured as full text too.
        const bool byName = query.startsWith(u'#') || !query.contains(u' ');
        printSearchFigures(*index, query, !byName, arguments.at(1));
        if (byName && !query.startsWith(u'#'))
            printSearchFigures(*index, query, true, arguments.at(1));
        if (ripgrep.isEmpty())
            continue;
        // Every word of the query as one pattern of its own: rg lists the files holding any of them.
        QStringList rgArguments {QStringLiteral("-l"), QStringLiteral("-i"), QStringLiteral("--no-messages")};
        for (const QString &word : query.split(u' ', Qt::SkipEmptyParts))
            rgArguments << QStringLiteral("-e") << QRegularExpression::escape(QString(word).remove(u'#'));
        rgArguments << vault;
        const double rgMs = medianMilliseconds([&] {
            QProcess rg;
            rg.setStandardOutputFile(QProcess::nullDevice());
            rg.start(ripgrep, rgArguments);
            rg.waitForFinished(-1);
        });
        std::printf("baseline_rg \"%s\": %.2f ms\n", qUtf8Printable(query), rgMs);
    }
    std::fflush(stdout);
    return 0;
}

int runTouched(const QStringList &arguments)
{
    if (arguments.size() != 3 || arguments.at(2).toInt() <= 0) {
        std::fprintf(stderr, "usage: mirvale_bench touched VAULT DATABASE N\n");
        return 2;
    }
    const std::unique_ptr<TagIndexService> index = builtIndex(arguments.at(0), arguments.at(1));
    if (!index)
        return 1;
    const QStringList files = MarkdownFileFinder::findMarkdownFiles(arguments.at(0), *QThreadPool::globalInstance());
    const qsizetype count = std::min<qsizetype>(arguments.at(2).toInt(), files.size());
    const time_t now = time(nullptr);
    for (qsizetype i = 0; i < count; ++i) {
        struct utimbuf times {
            now, now
        };
        utime(QFile::encodeName(files.at(i)).constData(), &times);
    }
    QElapsedTimer timer;
    timer.start();
    waitFor(index->scanForChanges(index->monitoredPath()));
    printFigure("touched_notes", count, "notes");
    printMilliseconds("scan_after_touch", double(timer.nsecsElapsed()) / 1e6);
    return 0;
}

// Spins the event loop until done() holds, for a minute at most; the time it took.
double millisecondsUntil(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 60'000) {
        QEventLoop loop;
        QTimer::singleShot(std::chrono::milliseconds(5), &loop, &QEventLoop::quit);
        loop.exec();
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

bool fullTextFinds(TagIndexService &index, const QString &query, qsizetype count)
{
    const QFuture<IndexSearchOutcome> search = index.searchContent(query, index.monitoredPath());
    waitFor(search);
    return search.result().results.size() == count
        && (count == 0 || search.result().results.first().matchType == MatchType::fullText);
}

// Changes in a folder of its own below the vault, which it removes again: the notes are there for the
// build, removed and searched for at once, written again, and one is edited, each change followed by
// polling searches that do not refresh the index, as nothing but the watcher would bring it up to date.
int runFollow(const QStringList &arguments)
{
    const int count = arguments.value(2).toInt();
    if (arguments.size() != 3 || count <= 0 || count > 50) {
        std::fprintf(stderr, "usage: mirvale_bench follow VAULT DATABASE N (N at most 50)\n");
        return 2;
    }
    const QDir folder(QDir(arguments.at(0)).filePath(QStringLiteral("mirvale-bench-follow")));
    QDir().mkpath(folder.path());
    const auto writeNotes = [&](const QByteArray &text) {
        for (int i = 0; i < count; ++i) {
            QFile note(folder.filePath(QStringLiteral("follow %1.md").arg(i)));
            if (note.open(QIODevice::WriteOnly | QIODevice::Truncate))
                note.write(text + " followword");
        }
    };
    writeNotes("first version");
    const std::unique_ptr<TagIndexService> index = builtIndex(arguments.at(0), arguments.at(1));
    if (!index) {
        QDir(folder).removeRecursively();
        return 1;
    }
    index->setMonitoringIntervals(VaultMonitor::defaultEventDelay, std::chrono::hours(1));
    const QString query = QStringLiteral("followword version");

    for (int i = 0; i < count; ++i)
        QFile::remove(folder.filePath(QStringLiteral("follow %1.md").arg(i)));
    QElapsedTimer timer;
    timer.start();
    waitFor(index->refreshIndex());
    const bool gone = fullTextFinds(*index, query, 0);
    printMilliseconds(gone ? "first_search_after_removals" : "first_search_after_removals_missed_some",
        double(timer.nsecsElapsed()) / 1e6);

    writeNotes("second version");
    printMilliseconds("new_notes_searchable", millisecondsUntil([&] { return fullTextFinds(*index, query, count); }));

    QFile edited(folder.filePath(QStringLiteral("follow 0.md")));
    if (edited.open(QIODevice::WriteOnly | QIODevice::Truncate))
        edited.write("edited followedit version");
    edited.close();
    printMilliseconds("edit_searchable",
        millisecondsUntil([&] { return fullTextFinds(*index, QStringLiteral("followedit version"), 1); }));
    printFigure("notes", count, "notes");
    QDir(folder).removeRecursively();
    return 0;
}

int runCjkVault(const QStringList &arguments)
{
    if ((arguments.size() != 2 && arguments.size() != 3) || arguments.at(1).toInt() <= 0) {
        std::fprintf(stderr, "usage: mirvale_bench cjk-vault FOLDER N [SEED]\n");
        return 2;
    }
    const int notes = arguments.at(1).toInt();
    const unsigned seed = arguments.size() == 3 ? arguments.at(2).toUInt() : 1;
    const int written = CjkVaultWriter::write(arguments.at(0), notes, seed);
    printFigure("cjk_notes_written", written, "notes");
    return written == notes ? 0 : 1;
}

const std::map<QString, std::function<int(const QStringList &)>> &commands()
{
    static const std::map<QString, std::function<int(const QStringList &)>> table = {
        {QStringLiteral("build"), runBuild},
        {QStringLiteral("restart"), runRestart},
        {QStringLiteral("rescan"), runRescan},
        {QStringLiteral("refresh"), runRefresh},
        {QStringLiteral("idle"), runIdle},
        {QStringLiteral("search"), runSearch},
        {QStringLiteral("touched"), runTouched},
        {QStringLiteral("follow"), runFollow},
        {QStringLiteral("cjk-vault"), runCjkVault},
    };
    return table;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Per-note lines would measure the terminal, not the index.
    QLoggingCategory::setFilterRules(QStringLiteral("org.mirvale.Mirvale.*.info=false"));
    QStringList arguments = app.arguments().mid(1);
    const auto command = arguments.isEmpty() ? commands().end() : commands().find(arguments.takeFirst());
    if (command == commands().end()) {
        std::fprintf(stderr, "usage: mirvale_bench COMMAND ARGUMENTS...\ncommands:");
        for (const auto &entry : commands())
            std::fprintf(stderr, " %s", qUtf8Printable(entry.first));
        std::fprintf(stderr, "\n");
        return 2;
    }
    try {
        return command->second(arguments);
    } catch (const QException &) {
        std::fprintf(stderr, "the vault folder cannot be listed\n");
        return 1;
    }
}
