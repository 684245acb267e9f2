/*
 * Checks that the hub's post calls come out as Qt signals with the values they were given, a
 * direction left out arriving as an empty optional. Delivery is tried within one thread, where the
 * slots run during the post, and to a receiver living in a worker thread, where the values travel
 * as queued events. The stored notification names and the shared instance are checked as well.
 */
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include "common/SharedInstance.h"
#include "services/NotificationHub.h"

class NotificationHubTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The names are spelled out again here, so a changed constant fails the test.
    void namesAreTheStoredOnes()
    {
        QCOMPARE(QLatin1String(NotificationHub::globalHotkeyChangedName), QLatin1String("GlobalHotkeyChanged"));
        QCOMPARE(QLatin1String(NotificationHub::insertCommandName), QLatin1String("InsertCommand"));
        QCOMPARE(QLatin1String(NotificationHub::scrollToSelectedItemName), QLatin1String("ScrollToSelectedItem"));
        QCOMPARE(QLatin1String(NotificationHub::scrollToSelectedSearchResultName),
            QLatin1String("ScrollToSelectedSearchResult"));
    }

    void postsCarryTheirValues()
    {
        NotificationHub hub;
        QSignalSpy hotkey(&hub, &NotificationHub::globalHotkeyChanged);
        QList<Command> commands;
        QList<std::optional<ArrowDirection>> items;
        QList<std::optional<ArrowDirection>> results;
        // Hub and test object live in the same thread, so the slots have run when each post
        // returns and the lists can be compared without waiting.
        connect(&hub, &NotificationHub::insertCommand, this, [&](Command command) { commands.append(command); });
        connect(&hub, &NotificationHub::scrollToSelectedItem, this,
            [&](std::optional<ArrowDirection> direction) { items.append(direction); });
        connect(&hub, &NotificationHub::scrollToSelectedSearchResult, this,
            [&](std::optional<ArrowDirection> direction) { results.append(direction); });

        hub.postGlobalHotkeyChanged();
        hub.postInsertCommand(Command::recentNotes);
        hub.postScrollToSelectedItem(ArrowDirection::down);
        hub.postScrollToSelectedItem();
        hub.postScrollToSelectedSearchResult(ArrowDirection::up);
        hub.postScrollToSelectedSearchResult();

        QCOMPARE(hotkey.size(), 1);
        QCOMPARE(commands, QList<Command> {Command::recentNotes});
        QCOMPARE(items, (QList<std::optional<ArrowDirection>> {ArrowDirection::down, std::nullopt}));
        QCOMPARE(results, (QList<std::optional<ArrowDirection>> {ArrowDirection::up, std::nullopt}));
    }

    void valuesCrossThreads()
    {
        NotificationHub hub;
        QThread worker;
        QObject receiver;
        receiver.moveToThread(&worker);
        std::optional<Command> received;
        std::optional<ArrowDirection> direction;
        connect(&hub, &NotificationHub::insertCommand, &receiver, [&](Command command) { received = command; });
        connect(&hub, &NotificationHub::scrollToSelectedItem, &receiver,
            [&](std::optional<ArrowDirection> moved) { direction = moved; });
        worker.start();
        hub.postInsertCommand(Command::searchNotes);
        hub.postScrollToSelectedItem(ArrowDirection::up);
        // Queued events for one receiver are handled in the order of posting. The direction was
        // posted last, so once it is there the command has arrived too.
        QTRY_COMPARE(direction, std::optional<ArrowDirection>(ArrowDirection::up));
        // The thread must have ended before its QThread object is destroyed, since destroying a
        // running one aborts the program.
        worker.quit();
        QVERIFY(worker.wait());
        QCOMPARE(received, std::optional<Command>(Command::searchNotes));
    }

    void sharedIsTheOwnedInstance()
    {
        SharedInstance<NotificationHub> hub;
        QCOMPARE(&NotificationHub::shared(), &*hub);
    }
};

QTEST_GUILESS_MAIN(NotificationHubTest)
#include "tst_notificationhub.moc"
