/*
 * Prepares application names and settings, waits for timers, handles files and announces expected
 * warnings. prepareApplication() must run before clearSettings(), because a default QSettings
 * finds its store by the names set there.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

namespace TestSupport {

void prepareApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Mirvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Mirvale"));
    QStandardPaths::setTestModeEnabled(true);
}

void clearSettings()
{
    QSettings settings;
    settings.clear();
    // Writes the removal out at once instead of waiting for the event loop.
    settings.sync();
}

// For 1000 ms the sentinel is 1000 + 50 + 1 = 1051 ms.
void waitPastTimers(std::chrono::milliseconds interval)
{
    // Coarse timers may fire up to 5% of their interval late.
    const auto sentinel = interval + interval / 20 + std::chrono::milliseconds(1);
    bool fired = false;
    QObject context; // no call after a timed-out wait
    // A precise timer, because a coarse one could itself fire early, before the timers it has to
    // outlast.
    QTimer::singleShot(sentinel, Qt::PreciseTimer, &context, [&fired] { fired = true; });
    // The extra minute is only an upper limit; the wait ends soon after the sentinel fires.
    QTRY_VERIFY_WITH_TIMEOUT(fired, int(sentinel.count()) + 60000);
}

void writeFile(const QString &dir, const QString &relativePath, const QByteArray &bytes)
{
    const QString path = QDir(dir).filePath(relativePath);
    QVERIFY2(QDir().mkpath(QFileInfo(path).absolutePath()), qPrintable(path));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace TestSupport

void TestSupport::expectRefusedClick()
{
    // Each call covers one message, and an expected message that never comes fails the test too.
    QTest::ignoreMessage(QtWarningMsg, "Mouse event \"MousePress\" not accepted by receiving widget");
    QTest::ignoreMessage(QtWarningMsg, "Mouse event \"MouseRelease\" not accepted by receiving widget");
}
