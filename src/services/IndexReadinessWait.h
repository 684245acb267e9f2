#pragma once
// How a search waits for a build of the index that is running: on the GUI thread, holding no worker,
// until the build ends or for at most the 30 pauses of 100 ms a search may wait; the search then goes
// on with whatever the index holds.
#include <QFuture>
#include <chrono>

class QObject;
class TagIndexService;

class IndexReadinessWait {
public:
    static constexpr int attempts = 30;
    static constexpr std::chrono::milliseconds pause {100};

    // Finishes at once when no build runs. Call on the index's thread; the wait is cancelled when
    // context goes.
    static QFuture<void> start(TagIndexService &index, QObject *context);
};
