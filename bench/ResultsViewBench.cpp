// How long the floating window's results list takes to show a new list: real full-text results
// of the index (snippets included) are handed to the list on screen, and the time is taken until
// the frame holding them has been laid out and painted. Offscreen, so it runs anywhere. The
// processor time of the GUI thread is printed too: on a busy machine it is the steadier figure.
//
//   mirvale_results_bench VAULT DATABASE QUERY
#include "index/IndexStatus.h"
#include "index/TagIndexService.h"
#include "models/NoteSearchResult.h"
#include "services/NotificationHub.h"
#include "views/command/results/SearchResultsView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr double targetMs = 30;
constexpr int rounds = 40;

template<typename T> T waitFor(const QFuture<T> &future)
{
    QFutureWatcher<T> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished())
        loop.exec();
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

// As the vault service hands them to the window: one result per hit, each with a new identity.
QList<NoteSearchResult> resultsOf(const QList<IndexSearchResult> &hits)
{
    QList<NoteSearchResult> results;
    for (const IndexSearchResult &hit : hits) {
        NoteSearchResult result = NoteSearchResult::forNote(hit.path);
        result.snippet = hit.snippet;
        result.relevanceScore = hit.relevanceScore;
        result.isFullTextResult = true;
        results.append(result);
    }
    return results;
}

double threadMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Each round hands every row a result it did not show the round before, as a new search does.
QList<IndexSearchResult> rotated(const QList<IndexSearchResult> &hits, int round)
{
    if (hits.isEmpty())
        return hits;
    const qsizetype shift = (qsizetype(round) * 7) % hits.size();
    return hits.mid(shift) + hits.mid(0, shift);
}

double medianOf(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("org.mirvale.Mirvale.*.info=false"));
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: mirvale_results_bench VAULT DATABASE QUERY\n");
        return 2;
    }
    TagIndexService index(QFileInfo(arguments.at(1)).absoluteFilePath());
    index.setMonitoringIntervals(std::chrono::hours(1), std::chrono::hours(1));
    waitFor(index.buildIndex(arguments.at(0)));
    if (index.indexStatus() != IndexStatus::ready()) {
        std::fprintf(stderr, "build failed: %s\n", qUtf8Printable(index.indexStatus().message()));
        return 1;
    }
    const QList<IndexSearchResult> hits = waitFor(index.searchContent(arguments.at(2), index.monitoredPath())).results;
    const qsizetype snippets = std::count_if(
        hits.cbegin(), hits.cend(), [](const IndexSearchResult &hit) { return hit.snippet.has_value(); });
    std::printf("results: %lld, with snippets: %lld\n", qlonglong(hits.size()), qlonglong(snippets));

    NotificationHub hub;
    QWidget window;
    window.resize(800, 320);
    auto *list = new SearchResultsView(hub, &window);
    list->setGeometry(window.rect());
    window.show();
    QCoreApplication::processEvents();

    QList<double> times;
    QList<double> processorTimes;
    for (int round = 0; round < rounds; ++round) {
        // Every search delivers new results; every other round a shorter list, as typing gives.
        const QList<IndexSearchResult> shown = rotated(hits, round);
        const QList<NoteSearchResult> results = resultsOf(round % 2 ? shown.mid(0, shown.size() / 2) : shown);
        QElapsedTimer timer;
        timer.start();
        const double processorStart = threadMilliseconds();
        list->setSearchResults(results);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window.repaint();
        if (round % 2 == 0) {
            times.append(double(timer.nsecsElapsed()) / 1e6);
            processorTimes.append(threadMilliseconds() - processorStart);
        }
        QCoreApplication::processEvents();
    }
    std::printf("results_view_%lld_rows: median %.2f ms, worst %.2f ms; processor median %.2f ms, worst %.2f ms "
                "(target %.0f ms)\n",
        qlonglong(hits.size()), medianOf(times), *std::max_element(times.cbegin(), times.cend()),
        medianOf(processorTimes), *std::max_element(processorTimes.cbegin(), processorTimes.cend()), targetMs);
    return 0;
}
