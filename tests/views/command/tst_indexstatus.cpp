// The index strip and badge: their texts and colours, and how they follow a real index build.
#include "TestSupport.h"
#include "index/TagIndexService.h"
#include "views/command/IndexStatusBadge.h"
#include "views/command/IndexStatusView.h"
#include "views/command/RelativeDateTimeFormatter.h"
#include "views/controls/Theme.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestIndexStatus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void relativeTime_data();
    void relativeTime();
    void badgeText_data();
    void badgeText();
    void badgeColor_data();
    void badgeColor();
    void countReadsBothNumbers();
    void followsARealBuild();
};

void TestIndexStatus::initTestCase()
{
    TestSupport::prepareApplication();
    Theme::setAnimationsEnabled(false);
}

void TestIndexStatus::relativeTime_data()
{
    QTest::addColumn<qint64>("secondsAgo");
    QTest::addColumn<QString>("text");
    QTest::newRow("now") << qint64(0) << "0 sec. ago";
    QTest::newRow("seconds") << qint64(42) << "42 sec. ago";
    QTest::newRow("five minutes") << qint64(5 * 60) << "5 min. ago";
    QTest::newRow("ninety seconds") << qint64(90) << "1 min. ago";
    QTest::newRow("hours") << qint64(2 * 3600 + 59 * 60) << "2 hr. ago";
    QTest::newRow("one day") << qint64(86400) << "1 day ago";
    QTest::newRow("days") << qint64(3 * 86400) << "3 days ago";
    QTest::newRow("weeks") << qint64(15 * 86400) << "2 wk. ago";
    QTest::newRow("months") << qint64(70 * 86400) << "2 mo. ago";
    QTest::newRow("years") << qint64(800 * 86400) << "2 yr. ago";
    QTest::newRow("ahead") << qint64(-10 * 60) << "in 10 min.";
}

void TestIndexStatus::relativeTime()
{
    QFETCH(qint64, secondsAgo);
    QFETCH(QString, text);
    const QDateTime now(QDate(2024, 6, 15), QTime(12, 0));
    QCOMPARE(RelativeDateTimeFormatter::abbreviated(now.addSecs(-secondsAgo), now), text);
}

void TestIndexStatus::badgeText_data()
{
    const QDateTime now = QDateTime::currentDateTime();
    QTest::addColumn<IndexStatus>("status");
    QTest::addColumn<QDateTime>("lastUpdate");
    QTest::addColumn<QString>("text");
    QTest::newRow("not started") << IndexStatus::notStarted() << QDateTime() << "Index not built";
    QTest::newRow("building") << IndexStatus::building() << now << "Building index...";
    QTest::newRow("updating") << IndexStatus::updating() << now << "Updating index...";
    QTest::newRow("ready, updated") << IndexStatus::ready() << now.addSecs(-300) << "Indexed 5 min. ago";
    QTest::newRow("ready, no time") << IndexStatus::ready() << QDateTime() << "Index ready";
    QTest::newRow("error") << IndexStatus::error("disk full") << now << "Error: disk full";
    QTest::newRow("error, empty message") << IndexStatus::error(QString()) << now << "Error: ";
}

void TestIndexStatus::badgeText()
{
    QFETCH(IndexStatus, status);
    QFETCH(QDateTime, lastUpdate);
    QFETCH(QString, text);
    QCOMPARE(IndexStatusBadge::statusText(status, lastUpdate, QDateTime::currentDateTime().addMSecs(500)), text);
}

void TestIndexStatus::badgeColor_data()
{
    QTest::addColumn<IndexStatus>("status");
    QTest::addColumn<QColor>("color");
    QTest::newRow("not started: gray") << IndexStatus::notStarted() << QColor(142, 142, 147);
    QTest::newRow("building: orange") << IndexStatus::building() << QColor(255, 149, 0);
    QTest::newRow("updating: orange") << IndexStatus::updating() << QColor(255, 149, 0);
    QTest::newRow("ready: green") << IndexStatus::ready() << QColor(52, 199, 89);
    QTest::newRow("error: red") << IndexStatus::error("x") << QColor(255, 59, 48);
}

void TestIndexStatus::badgeColor()
{
    QFETCH(IndexStatus, status);
    QFETCH(QColor, color);
    QCOMPARE(IndexStatusBadge::statusColor(status), color);
}

void TestIndexStatus::countReadsBothNumbers()
{
    QCOMPARE(IndexStatusView::countText(0, 0), QStringLiteral("0 of 0 files"));
    QCOMPARE(IndexStatusView::countText(20, 35), QStringLiteral("20 of 35 files"));
}

void TestIndexStatus::followsARealBuild()
{
    QTemporaryDir data;
    QTemporaryDir vault;
    for (int i = 0; i < 25; ++i)
        TestSupport::writeFile(vault.path(), QStringLiteral("Notes/note %1.md").arg(i), "# Note\n\n#tag text\n");
    TagIndexService index(data.filePath(QStringLiteral("TagIndex.db")));

    QWidget window;
    auto *strip = new IndexStatusView(index, &window);
    auto *badge = new IndexStatusBadge(index, &window);
    window.show();
    QVERIFY(!strip->isVisible());
    QCOMPARE(badge->text(), QStringLiteral("Index not built"));

    // What the user would see at each published step, recorded after the views have redrawn.
    QStringList stripStates;
    connect(&index, &TagIndexService::indexingProgressChanged, this, [&](double progress) {
        stripStates.append(QStringLiteral("%1 %2 %3")
                               .arg(strip->isVisible())
                               .arg(strip->countText())
                               .arg(strip->targetFillWidth() == IndexStatusView::progressBarWidth * progress));
    });
    QStringList badgeStates;
    connect(&index, &TagIndexService::indexStatusChanged, this, [&] { badgeStates.append(badge->text()); });

    QFuture<void> build = index.buildIndex(vault.path());
    QVERIFY(strip->isVisible());
    QCOMPARE(strip->titleText(), QStringLiteral("Indexing vault..."));
    QCOMPARE(strip->countText(), QStringLiteral("0 of 0 files"));
    QCOMPARE(strip->targetFillWidth(), 0.0);
    QCOMPARE(badge->dotColor(), QColor(255, 149, 0));
    QTRY_VERIFY(build.isFinished());
    QTRY_COMPARE(index.indexStatus(), IndexStatus::ready());

    QVERIFY(!strip->isVisible());
    QCOMPARE(stripStates.first(), QStringLiteral("1 10 of 25 files 1"));
    QCOMPARE(stripStates.last(), QStringLiteral("1 25 of 25 files 1"));
    QCOMPARE(badgeStates.first(), QStringLiteral("Building index..."));
    QCOMPARE(badge->text(), QStringLiteral("Indexed 0 sec. ago"));
    QCOMPARE(badge->dotColor(), QColor(52, 199, 89));
}

QTEST_MAIN(TestIndexStatus)
#include "tst_indexstatus.moc"
