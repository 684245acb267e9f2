#pragma once
// A vault service over a real temporary vault with its own settings store, toasts, template
// sync and index, and a clock fixed at 5 March 2026, 14:07:09 local time.
#include "TestSupport.h"
#include "index/TagIndexService.h"
#include "services/ObsidianError.h"
#include "services/ObsidianService.h"
#include "services/SettingsService.h"
#include "services/TemplateSyncService.h"
#include "services/ToastManager.h"

#include <QDir>
#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

class ObsidianServiceFixture {
public:
    static QDateTime fixedNow() { return QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)); }

    // Fresh settings pointing at a fresh vault; call from init().
    void reset()
    {
        service.reset();
        tagIndex.reset();
        templateSync.reset();
        openedUrls.clear();
        TestSupport::clearSettings();
        vault = std::make_unique<QTemporaryDir>();
        settings.setObsidianFolderPath(vault->path());
        toasts.dismiss();
    }

    // Builds the service; templates and a templates folder set before this are picked up.
    ObsidianService &start()
    {
        templateSync = std::make_unique<TemplateSyncService>(settings);
        tagIndex = std::make_unique<TagIndexService>(indexFolder.filePath(QStringLiteral("TagIndex.db")));
        service = std::make_unique<ObsidianService>(
            settings, toasts, *templateSync, *tagIndex, [this](const QUrl &url) { openedUrls.append(url); }, &fixedNow);
        return *service;
    }

    QString vaultPath() const { return vault->path(); }

    // Every entry of the vault root, hidden ones included.
    QStringList vaultEntries() const
    {
        return QDir(vaultPath())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QString toastMessage() const { return toasts.currentToast() ? toasts.currentToast()->message() : QString(); }
    std::optional<ToastType> toastType() const
    {
        return toasts.currentToast() ? std::optional(toasts.currentToast()->type()) : std::nullopt;
    }

    SettingsService settings;
    ToastManager toasts;
    std::unique_ptr<QTemporaryDir> vault;
    std::unique_ptr<TemplateSyncService> templateSync;
    QTemporaryDir indexFolder;
    std::unique_ptr<TagIndexService> tagIndex;
    std::unique_ptr<ObsidianService> service;
    // What the service handed to the desktop, in order.
    QList<QUrl> openedUrls;
};

// Waits for the future while the GUI thread runs its queued toasts, and returns the
// vault error it ended with, if any. Other exceptions propagate to the test. The wait ends when
// the future does, not at the next poll, so that a test of many searches spends its time in
// them; its deadline only ends a hang and holds on a loaded machine.
template<typename T> std::optional<ObsidianError::Case> finishedWithError(QFuture<T> future)
{
    if (!future.isFinished()) {
        QEventLoop loop;
        QFutureWatcher<T> watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(std::chrono::minutes(1), &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        loop.exec();
    }
    if (!future.isFinished())
        qFatal("The vault operation did not finish");
    QCoreApplication::processEvents();
    try {
        future.waitForFinished();
    } catch (const ObsidianError &error) {
        return error.errorCase();
    }
    return std::nullopt;
}
