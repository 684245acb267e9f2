// Benchmarks of the search index on a vault folder, with the classes the application uses.
// Each figure is printed as one "name: value unit" line.
//
//   mirvale_bench build VAULT DATABASE
#include "index/IndexStatus.h"
#include "index/MarkdownFileFinder.h"
#include "index/TagIndexService.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

#include <sqlite3.h>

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

// The time SQLite alone needs to put the raw texts into a bare FTS5 table in one transaction.
qint64 baselineMilliseconds(const QStringList &files, const QString &databasePath)
{
    QList<QByteArray> texts;
    for (const QString &path : files) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            texts.append(file.readAll());
    }
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(databasePath + QLatin1String(suffix));

    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(databasePath).constData(), &db) != SQLITE_OK)
        return -1;
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db,
        "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
        "CREATE VIRTUAL TABLE raw_fts USING fts5(path UNINDEXED, content, tokenize = 'porter unicode61');"
        "BEGIN;",
        nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO raw_fts(path, content) VALUES (?, ?)", -1, &insert, nullptr);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QByteArray path = files.at(i).toUtf8();
        sqlite3_bind_text(insert, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, texts.at(i).constData(), int(texts.at(i).size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    const qint64 elapsed = timer.elapsed();
    sqlite3_close(db);
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(databasePath + QLatin1String(suffix));
    return elapsed;
}

int runBuild(const QStringList &arguments)
{
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: mirvale_bench build VAULT DATABASE\n");
        return 2;
    }
    const QString vault = arguments.at(0);
    const QString database = QFileInfo(arguments.at(1)).absoluteFilePath();
    const QStringList files = MarkdownFileFinder::findMarkdownFiles(vault);
    qint64 bytes = 0;
    for (const QString &path : files)
        bytes += QFileInfo(path).size();

    QElapsedTimer timer;
    timer.start();
    auto index = std::make_unique<TagIndexService>(database);
    QFutureWatcher<void> watcher;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, QCoreApplication::instance(), &QCoreApplication::quit);
    watcher.setFuture(index->buildIndex(vault));
    QCoreApplication::exec();
    const qint64 buildMs = timer.elapsed();
    if (index->indexStatus() != IndexStatus::ready()) {
        std::fprintf(stderr, "build failed: %s\n", qUtf8Printable(index->indexStatus().message()));
        return 1;
    }
    // The WAL is copied back into the database on the worker once the build has ended.
    timer.restart();
    index.reset();
    const qint64 checkpointMs = timer.elapsed();

    printFigure("notes", files.size(), "notes");
    printFigure("bytes", bytes, "bytes");
    printFigure("build", buildMs, "ms");
    printFigure("checkpoint_after_build", checkpointMs, "ms");
    printFigure("peak_rss", peakResidentKilobytes(), "KB");
    const qint64 baselineMs = baselineMilliseconds(files, database + QStringLiteral(".baseline"));
    printFigure("sqlite_fts5_baseline", baselineMs, "ms");
    std::printf("build_vs_baseline: %.2f x\n", baselineMs > 0 ? double(buildMs) / double(baselineMs) : 0.0);
    return 0;
}

const std::map<QString, std::function<int(const QStringList &)>> &commands()
{
    static const std::map<QString, std::function<int(const QStringList &)>> table = {
        {QStringLiteral("build"), runBuild},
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
