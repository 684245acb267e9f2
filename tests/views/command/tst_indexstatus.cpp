// The index strip and badge: their texts and colours, how they follow a real index build, and
// how the strip comes and goes.
#include "IndexTestFolder.h"
#include "IndexTestHelpers.h"
#include "Pixels.h"
#include "TestSupport.h"
#include "index/TagIndexService.h"
#include "views/command/status/ActivitySpinner.h"
#include "views/command/status/EdgeFadeTransition.h"
#include "views/command/status/IndexProgressBar.h"
#include "views/command/status/IndexStatusBadge.h"
#include "views/command/status/IndexStatusView.h"
#include "views/command/status/RelativeDateTimeFormatter.h"
#include "views/controls/Theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantAnimation>

namespace {
// Animations run for one test and are off again after it.
struct AnimationsOn {
    // The flag is global to Theme, so the destructor must put back the off state set by
    // initTestCase. It also runs when a failed check returns early from the test, which keeps the
    // animations from leaking into the next one.
    AnimationsOn() { Theme::setAnimationsEnabled(true); }
    ~AnimationsOn() { Theme::setAnimationsEnabled(false); }
};

// A white stage with a black box 200 x 40 at (0, 80), so that what the box draws can be read
// off a grab of the stage.
struct Stage {
    // Declared before the box because members are built in this order and the box needs its
    // parent. The stage then owns the box and deletes it, so nothing else may delete it.
    QWidget stage;
    QWidget *box = new QWidget(&stage);

    explicit Stage()
    {
        stage.setFixedSize(200, 200);
        QPalette palette;
        palette.setColor(QPalette::Window, Qt::white);
        stage.setPalette(palette);
        stage.setAutoFillBackground(true);
        // The same palette is used twice: the stage has taken its white copy, so changing the
        // colour here reaches only the box.
        palette.setColor(QPalette::Window, Qt::black);
        box->setPalette(palette);
        box->setAutoFillBackground(true);
        // The box fills rows 80 to 119, 40 rows in all. The offsets and probe rows in the tests
        // below are worked out from these numbers.
        box->setGeometry(0, 80, 200, 40);
    }

    // Column 100 is the middle of the box. A reading of 255 is bare stage, 0 is the box at full
    // opacity, and values between show how far it has faded.
    int grayAt(int y) { return qGray(Pixels::at(Pixels::grab(&stage), QPoint(100, y)).rgb()); }
};

// Holds the running transition at the given share of its time.
void holdAt(EdgeFadeTransition *transition, qreal share)
{
    auto *animation = transition->findChild<QVariantAnimation *>();
    // A failed check returns only from this helper; the calling test is marked as failed but runs
    // on.
    QVERIFY(animation);
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    // Paused before the time is set, so the real clock cannot move the transition on while the
    // caller reads offsets and pixels.
    animation->pause();
    animation->setCurrentTime(int(EdgeFadeTransition::durationMs * share));
}

// To be called after holdAt, which has checked that the animation exists and left it paused. The
// transition goes on from the held moment, not from its start.
void resume(EdgeFadeTransition *transition)
{
    transition->findChild<QVariantAnimation *>()->resume();
}

void save(QWidget &widget, const QString &name)
{
    // The picture lands beside the test binary as name.png, and a picture that cannot be written
    // fails the check.
    QVERIFY(widget.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(name + QStringLiteral(".png"))));
}
} // namespace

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
    void fillKeepsUpWithFrequentCounts();
    void spinnerIsDrawnAtFourFifthsOfItsRoom();
    void insertionMovesInFromItsEdge_data();
    void insertionMovesInFromItsEdge();
    void endsAsLastAsked_data();
    void endsAsLastAsked();
    void withAnimationsOffShowsAndHidesAtOnce();
};

void TestIndexStatus::initTestCase()
{
    TestSupport::prepareApplication();
    // Off for the whole class, so views reach their end state at once. Tests that need motion
    // create an AnimationsOn.
    Theme::setAnimationsEnabled(false);
}

void TestIndexStatus::relativeTime_data()
{
    QTest::addColumn<qint64>("secondsAgo");
    QTest::addColumn<QString>("text");
    QTest::newRow("now") << qint64(0) << "0 sec. ago";
    QTest::newRow("seconds") << qint64(42) << "42 sec. ago";
    QTest::newRow("five minutes") << qint64(5 * 60) << "5 min. ago";
    // Units are cut off, not rounded: 90 seconds is one and a half minutes and reads as 1, just as
    // 2 hours 59 minutes below stays at 2 hours.
    QTest::newRow("ninety seconds") << qint64(90) << "1 min. ago";
    QTest::newRow("hours") << qint64(2 * 3600 + 59 * 60) << "2 hr. ago";
    QTest::newRow("one day") << qint64(86400) << "1 day ago";
    QTest::newRow("days") << qint64(3 * 86400) << "3 days ago";
    // 15 days are two weeks and one day, so the spare day is dropped. The 70 and 800 days below
    // likewise lie a little past two months and two years.
    QTest::newRow("weeks") << qint64(15 * 86400) << "2 wk. ago";
    QTest::newRow("months") << qint64(70 * 86400) << "2 mo. ago";
    QTest::newRow("years") << qint64(800 * 86400) << "2 yr. ago";
    // A negative age puts the moment after now, which switches the wording from "ago" to "in".
    QTest::newRow("ahead") << qint64(-10 * 60) << "in 10 min.";
}

void TestIndexStatus::relativeTime()
{
    QFETCH(qint64, secondsAgo);
    QFETCH(QString, text);
    const QDateTime now(QDate(2024, 6, 15), QTime(12, 0));
    // Both moments are passed in, so the result does not hang on the machine's clock. For 90
    // seconds the formatter gets 11:58:30 against 12:00:00.
    QCOMPARE(RelativeDateTimeFormatter::abbreviated(now.addSecs(-secondsAgo), now), text);
}

namespace {
// Shared by the data function and the test, since the ages in the rows hold only if both count
// from the same moment.
const QDateTime badgeNow(QDate(2024, 6, 15), QTime(12, 0));
} // namespace

void TestIndexStatus::badgeText_data()
{
    const QDateTime now = badgeNow;
    QTest::addColumn<IndexStatus>("status");
    QTest::addColumn<QDateTime>("lastUpdate");
    QTest::addColumn<QString>("text");
    QTest::newRow("not started") << IndexStatus::notStarted() << QDateTime() << "Index not built";
    // The busy and error rows get a valid time as well, which shows that it leaves their text
    // alone; only the ready state reads it.
    QTest::newRow("building") << IndexStatus::building() << now << "Building index...";
    QTest::newRow("updating") << IndexStatus::updating() << now << "Updating index...";
    QTest::newRow("ready, updated") << IndexStatus::ready() << now.addSecs(-300) << "Indexed 5 min. ago";
    // A null time stands for no known update, and the text then drops the age instead of counting
    // from an invalid date.
    QTest::newRow("ready, no time") << IndexStatus::ready() << QDateTime() << "Index ready";
    QTest::newRow("error") << IndexStatus::error("disk full") << now << "Error: disk full";
    // With no message the prefix stays, including its trailing space.
    QTest::newRow("error, empty message") << IndexStatus::error(QString()) << now << "Error: ";
}

void TestIndexStatus::badgeText()
{
    QFETCH(IndexStatus, status);
    QFETCH(QDateTime, lastUpdate);
    QFETCH(QString, text);
    // Asked half a second after the reference time: an age of 300.5 seconds must still read as 5
    // minutes, so fractions of a second may not disturb the text.
    QCOMPARE(IndexStatusBadge::statusText(status, lastUpdate, badgeNow.addMSecs(500)), text);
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
    // Exact colours are compared, so a changed shade in the badge must be changed in these rows
    // and in followsARealBuild too.
    QCOMPARE(IndexStatusBadge::statusColor(status), color);
}

void TestIndexStatus::countReadsBothNumbers()
{
    QCOMPARE(IndexStatusView::countText(0, 0), QStringLiteral("0 of 0 files"));
    QCOMPARE(IndexStatusView::countText(20, 35), QStringLiteral("20 of 35 files"));
}

void TestIndexStatus::followsARealBuild()
{
    // The folder comes first, then the index, then the window. Destruction runs the other way, so
    // the views go before the index they were given, and the index before the folder holding its
    // database.
    IndexTestFolder folder;
    for (int i = 0; i < 25; ++i)
        folder.writeNote(QStringLiteral("Notes/note %1.md").arg(i), "# Note\n\n#tag text\n");
    TagIndexService index(folder.databasePath());

    QWidget window;
    // Placed on its own, the strip looks after its own visibility: nothing in this test shows or
    // hides it, yet it must be hidden before the build, visible during it and hidden after.
    auto *strip = new IndexStatusView(index, IndexStatusView::Placement::onItsOwn, &window);
    auto *badge = new IndexStatusBadge(index, &window);
    window.show();
    QVERIFY(!strip->isVisible());
    QCOMPARE(badge->text(), QStringLiteral("Index not built"));

    // What the user would see at each published step, recorded after the views have redrawn.
    QStringList stripStates;
    // Qt calls slots in the order they were connected, so this has to come after the views are
    // created; connected earlier, it would record the step before.
    connect(&index, &TagIndexService::indexingProgressChanged, this, [&](double progress) {
        // Each entry joins visibility, count and whether the fill's target matches the progress.
        // Booleans print as 1 or 0, so "1 10 of 25 files 1" means visible, ten files counted and a
        // fill in step.
        stripStates.append(QStringLiteral("%1 %2 %3")
                               .arg(strip->isVisible())
                               .arg(strip->countText())
                               .arg(strip->targetFillWidth() == IndexStatusView::progressBarWidth * progress));
    });
    QStringList badgeStates;
    connect(&index, &TagIndexService::indexStatusChanged, this, [&] { badgeStates.append(badge->text()); });

    // The checks that follow run without a turn of the event loop, so the building state has to be
    // published within this call. The counts still read 0 of 0, as no progress step has arrived.
    QFuture<void> build = index.buildIndex(folder.vault());
    QVERIFY(strip->isVisible());
    QCOMPARE(strip->titleText(), QStringLiteral("Indexing vault..."));
    QCOMPARE(strip->countText(), QStringLiteral("0 of 0 files"));
    QCOMPARE(strip->targetFillWidth(), 0.0);
    QCOMPARE(badge->dotColor(), QColor(255, 149, 0));
    IndexTestHelpers::waitFor(build);
    // The future's end and the published status are separate events, so the status is polled
    // before the views are read.
    QTRY_COMPARE(index.indexStatus(), IndexStatus::ready());

    QVERIFY(!strip->isVisible());
    // With 25 notes the first published step is at 10 and the last at 25, which covers a step part
    // of the way and the full count.
    QCOMPARE(stripStates.first(), QStringLiteral("1 10 of 25 files 1"));
    QCOMPARE(stripStates.last(), QStringLiteral("1 25 of 25 files 1"));
    QCOMPARE(badgeStates.first(), QStringLiteral("Building index..."));
    // The time since the build ended is the machine's: only its form is fixed.
    const QRegularExpression indexedSecondsAgo(QStringLiteral("^Indexed \\d+ sec\\. ago$"));
    QVERIFY2(indexedSecondsAgo.match(badge->text()).hasMatch(), qPrintable(badge->text()));
    QCOMPARE(badge->dotColor(), QColor(52, 199, 89));
}

void TestIndexStatus::fillKeepsUpWithFrequentCounts()
{
    AnimationsOn animations;
    IndexProgressBar bar;
    auto *animation = bar.findChild<QVariantAnimation *>();
    QVERIFY(animation);
    // A build that reports a new count every 20 ms, on a clock the test moves by hand.
    const int stepMs = 20;
    // Ten steps of 20 ms add up to the 200 ms of one fill animation, while the target grows from
    // 10 to 100.
    for (int batch = 1; batch <= 10; ++batch) {
        bar.setFillWidth(10.0 * batch);
        // Paused anew in each round, because a new target may set the animation running again and
        // real time would then mix with the steps.
        animation->pause();
        // Time goes on from where the animation stands. If each new count started it from zero, it
        // would never get past 20 ms and the fill would trail far behind; at the fifth count, with
        // a target of 50, it must have reached at least 20.
        animation->setCurrentTime(animation->currentTime() + stepMs);
        if (batch == 5)
            QVERIFY2(bar.shownFillWidth() >= 20, qPrintable(QString::number(bar.shownFillWidth())));
    }
    // The first count's 0.2 s are over: the fill stands at the newest count.
    QCOMPARE(bar.shownFillWidth(), 100.0);

    // A smaller target after the end has to start a new run, here from 100 back to 50; setting the
    // time to the full duration finishes it without waiting.
    bar.setFillWidth(50);
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    animation->setCurrentTime(IndexProgressBar::fillDurationMs);
    QCOMPARE(bar.shownFillWidth(), 50.0);
}

void TestIndexStatus::spinnerIsDrawnAtFourFifthsOfItsRoom()
{
    // Holds the database file and removes it at the end. It is declared before the index so that
    // it outlives it.
    QTemporaryDir data;
    TagIndexService index(data.filePath(QStringLiteral("TagIndex.db")));
    // With this placement the test shows the strip itself, and it stays up although no build is
    // running.
    IndexStatusView strip(index, IndexStatusView::Placement::byHost);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    auto *spinner = strip.findChild<ActivitySpinner *>();
    QVERIFY(spinner);
    QCOMPARE(spinner->size(), QSize(32, 32));

    // The wheel's extent: every pixel that differs from the background in the corner.
    const QImage image = Pixels::grab(spinner);
    // The corner pixel serves as the background, so the wheel must not reach it. A 25.6 wide wheel
    // centred in 32 runs from 3.2 to 28.8 and touches pixels 3 to 28, which is 26 across;
    // antialiasing may add or take one.
    const QRect wheel = Pixels::inkBounds(image, spinner->rect(), Pixels::at(image, QPoint(0, 0)));
    // 0.8 of 32 is 25.6, centred in the room.
    QVERIFY2(wheel.width() >= 25 && wheel.width() <= 27, qPrintable(QString::number(wheel.width())));
    QVERIFY2(wheel.height() >= 25 && wheel.height() <= 27, qPrintable(QString::number(wheel.height())));
    // Pixels 0 to 31 have their middle at 15.5, while QRect::center gives whole numbers: for 3 to
    // 28 it gives 15, which is half a pixel off and within the tolerance.
    QVERIFY(std::abs(wheel.center().x() - 15.5) <= 1);
    QVERIFY(std::abs(wheel.center().y() - 15.5) <= 1);
}

void TestIndexStatus::insertionMovesInFromItsEdge_data()
{
    QTest::addColumn<EdgeFadeTransition::Edge>("edge");
    // Rows of the grab at the half-way point: one inside the box drawn half-way in, one inside
    // its place that the box has not reached yet.
    QTest::addColumn<int>("drawnRow");
    QTest::addColumn<int>("emptyRow");
    // Half-way from the top the box is 20 rows too high and covers 60 to 99, so 70 is drawn and
    // 110 is still empty. From the bottom it covers 100 to 139, which gives 130 and 90.
    QTest::newRow("from the top (the strip itself)") << EdgeFadeTransition::Edge::top << 70 << 110;
    QTest::newRow("from the bottom (the window's strip)") << EdgeFadeTransition::Edge::bottom << 130 << 90;
}

void TestIndexStatus::insertionMovesInFromItsEdge()
{
    QFETCH(EdgeFadeTransition::Edge, edge);
    QFETCH(int, drawnRow);
    QFETCH(int, emptyRow);
    AnimationsOn animations;
    Stage stage;
    // Starting as not shown, the transition hides the box itself, so it stays hidden when the
    // stage is shown.
    auto *transition = new EdgeFadeTransition(stage.box, edge, false);
    stage.stage.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stage.stage));
    QVERIFY(stage.box->isHidden());

    transition->setShown(true);
    QVERIFY(stage.box->isVisible());
    // The insertion begins a full box height of 40 outside its place, above it for the top edge
    // and below it for the bottom. The widget is visible from the first moment but has no opacity,
    // so the stage still reads white.
    QCOMPARE(transition->offset(), QPointF(0, edge == EdgeFadeTransition::Edge::top ? -40 : 40));
    QCOMPARE(transition->opacity(), 0.0);
    QCOMPARE(stage.grayAt(100), 255);

    // Half-way (the curve is symmetric): half the distance, half the opacity.
    holdAt(transition, 0.5);
    QCOMPARE(transition->offset(), QPointF(0, edge == EdgeFadeTransition::Edge::top ? -20 : 20));
    QVERIFY(qAbs(transition->opacity() - 0.5) < 0.01);
    save(stage.stage, QStringLiteral("edgefade-%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), '-'));
    // Black at half opacity over white gives about 127.5; the margin covers rounding in the time,
    // the curve and the blend.
    QVERIFY(qAbs(stage.grayAt(drawnRow) - 128) < 10);
    QCOMPARE(stage.grayAt(emptyRow), 255);

    resume(transition);
    QTRY_COMPARE(transition->opacity(), 1.0);
    QCOMPARE(transition->offset(), QPointF(0, 0));
    // The effect serves only the transition and is taken off at its end, when the box draws itself
    // in place again: black at row 100, white at 70 and 130, which lie outside rows 80 to 119.
    QVERIFY(!stage.box->graphicsEffect());
    QCOMPARE(stage.grayAt(100), 0);
    QCOMPARE(stage.grayAt(70), 255);
    QCOMPARE(stage.grayAt(130), 255);
}

void TestIndexStatus::endsAsLastAsked_data()
{
    // From shown or hidden, each request taken half-way through the transition before it.
    QTest::addColumn<bool>("shownAtFirst");
    QTest::addColumn<QList<bool>>("requests");
    QTest::addColumn<QList<bool>>("visibilityChanges");
    QTest::newRow("removal") << true << QList<bool> {false} << QList<bool> {false};
    // The box never left the screen, so turning back half-way reports no change at all.
    QTest::newRow("re-insertion during the removal") << true << QList<bool> {false, true} << QList<bool> {};
    // An insertion counts as a change when it begins and a removal when it ends, so both are
    // reported here in that order.
    QTest::newRow("removal during the insertion") << false << QList<bool> {true, false} << QList<bool> {true, false};
    QTest::newRow("back and forth") << true << QList<bool> {false, true, false} << QList<bool> {false};
}

void TestIndexStatus::endsAsLastAsked()
{
    QFETCH(bool, shownAtFirst);
    QFETCH(QList<bool>, requests);
    QFETCH(QList<bool>, visibilityChanges);
    AnimationsOn animations;
    Stage stage;
    auto *transition = new EdgeFadeTransition(stage.box, EdgeFadeTransition::Edge::bottom, shownAtFirst);
    stage.stage.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stage.stage));
    // Made after the transition, so the state it was created with is not counted as a change.
    QSignalSpy visibility(transition, &EdgeFadeTransition::visibilityChanged);

    for (qsizetype i = 0; i < requests.size(); ++i) {
        transition->setShown(requests[i]);
        // A removal plays out on screen before the box goes.
        QVERIFY(stage.box->isVisible());
        // Each request but the last is stopped half-way and set going again, so the next one meets
        // a running transition. The last is left to play to its end.
        if (i + 1 < requests.size()) {
            holdAt(transition, 0.5);
            resume(transition);
        }
    }

    const bool shown = requests.last();
    QTRY_COMPARE(transition->opacity(), shown ? 1.0 : 0.0);
    // Polled apart from the opacity, because the effect may be removed a moment after the final
    // value is reached.
    QTRY_VERIFY(!stage.box->graphicsEffect());
    QCOMPARE(stage.box->isVisible(), shown);
    QCOMPARE(stage.grayAt(100), shown ? 0 : 255);
    QList<bool> changes;
    // Each spy entry is one emission's argument list, and its first argument is the new
    // visibility.
    for (const QList<QVariant> &change : visibility)
        changes.append(change.first().toBool());
    QCOMPARE(changes, visibilityChanges);
}

void TestIndexStatus::withAnimationsOffShowsAndHidesAtOnce()
{
    Stage stage;
    auto *transition = new EdgeFadeTransition(stage.box, EdgeFadeTransition::Edge::bottom, false);
    stage.stage.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stage.stage));

    // No event loop turn lies between the request and the checks, so with animations off the end
    // state must be in place when setShown returns, with no effect left on the box.
    transition->setShown(true);
    QVERIFY(stage.box->isVisible());
    QVERIFY(!stage.box->graphicsEffect());
    QCOMPARE(stage.grayAt(100), 0);

    transition->setShown(false);
    QVERIFY(stage.box->isHidden());
    QCOMPARE(stage.grayAt(100), 255);
}

QTEST_MAIN(TestIndexStatus)
#include "tst_indexstatus.moc"
