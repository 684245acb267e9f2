#include "services/IndexReadinessWait.h"

#include "index/TagIndexService.h"

#include <QPromise>
#include <QTimer>
#include <memory>

QFuture<void> IndexReadinessWait::start(TagIndexService &index, QObject *context)
{
    if (!index.isIndexing())
        return QtFuture::makeReadyFuture();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    // Its end is the build's end or the deadline, whichever comes first; it takes its connections along.
    auto *deadline = new QTimer(context);
    deadline->setSingleShot(true);
    deadline->setTimerType(Qt::PreciseTimer); // a coarse timer may end the wait early
    const auto finish = [promise, deadline] {
        if (promise->future().isFinished())
            return;
        promise->finish();
        deadline->deleteLater();
    };
    QObject::connect(deadline, &QTimer::timeout, deadline, finish);
    QObject::connect(&index, &TagIndexService::isIndexingChanged, deadline, [finish](bool indexing) {
        if (!indexing)
            finish();
    });
    deadline->start(attempts * pause);
    return promise->future();
}
