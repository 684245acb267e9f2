// The command chips: which chips a line shows, what a click reports, and the hover and
// press looks.
#include "views/command/window/CommandShortcutButton.h"
#include "views/command/window/CommandShortcutsRow.h"
#include "views/command/window/CreateNoteInlineButton.h"
#include "views/controls/Theme.h"

#include "TestSupport.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLayout>
#include <QPointer>
#include <QTest>

namespace {

// Lists the chips in layout order, so index 0 is the leftmost entry in the tests below. The cast
// gives null for a spacer or another kind of widget, and describe would then dereference it; the
// row's layout has to hold chips alone. Fetch the list again after setCurrentText, because the row
// may have swapped a chip.
QList<ShortcutChip *> chipsOf(CommandShortcutsRow &row)
{
    QList<ShortcutChip *> chips;
    for (int i = 0; i < row.layout()->count(); ++i)
        chips << qobject_cast<ShortcutChip *>(row.layout()->itemAt(i)->widget());
    return chips;
}

// Turns a chip into one comparable string, its title and then its keys joined with "+", as in
// "/recent Ctrl+3".
QStringList describe(const QList<ShortcutChip *> &chips)
{
    QStringList labels;
    for (const ShortcutChip *chip : chips)
        labels << chip->title() + " " + chip->keyHint().join('+');
    return labels;
}

// Delivers the enter event straight to the widget before returning, so hover does not depend on
// where the real pointer is.
void sendEnter(QWidget *widget)
{
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(widget, &enter);
}

// Samples near the left edge at mid-height. The grabbed image is in device pixels, hence the
// factor: at a ratio of 2, the point (4, 15) is read at (8, 30).
QColor chipPixel(ShortcutChip *chip)
{
    const QImage image = chip->grab().toImage();
    return image.pixelColor(QPoint(4, chip->height() / 2) * image.devicePixelRatio());
}

// Two steps of slack per channel absorb the rounding of blended colours. Alpha is not compared.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
}

} // namespace

// Drives a CommandShortcutsRow through its text and real mouse events, and reads back its chips,
// signals and painted pixels. Each test function makes its own row, so no chip or hover state
// carries over; the animation switch set in initTestCase is the state they share.
class TestCommandShortcutsRow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void chipSets_data();
    void chipSets();
    void clicksReportTheirChip();
    void aChipReplacedByItsOwnClickOutlivesIt();
    void hoverAndPressLooks();
    void aChipThatComesBackStartsAtRest();
};

void TestCommandShortcutsRow::initTestCase()
{
    TestSupport::prepareApplication();
    // The look tests grab a chip right after an event without waiting, so a running transition
    // would give them an in-between colour or scale.
    Theme::setAnimationsEnabled(false);
}

void TestCommandShortcutsRow::chipSets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("chips");

    const QStringList commands {"/new_note Ctrl+1", "/search_notes Ctrl+2", "/recent Ctrl+3"};
    const QStringList withCreateNote {"Create Note Ctrl+\u23CE", "/search_notes Ctrl+2", "/recent Ctrl+3"};
    QTest::newRow("empty") << "" << commands;
    QTest::newRow("other text") << "/recent  $All Folders " << commands;
    QTest::newRow("new note with template and words") << "/new_note  $Default buy milk" << withCreateNote;
    QTest::newRow("case-sensitive") << "/New_note hi" << commands;
    // The command is found anywhere in the text, even as part of "x/new_notes", though in exact
    // case as the row above shows.
    QTest::newRow("inside a longer word") << "x/new_notes" << withCreateNote;
}

void TestCommandShortcutsRow::chipSets()
{
    QFETCH(QString, text);
    QFETCH(QStringList, chips);
    CommandShortcutsRow row;
    // Starts from the Create Note set, so the rows that expect the plain commands prove a swap
    // back and not merely the initial state.
    row.setCurrentText("/new_note");
    row.setCurrentText(text);
    QCOMPARE(describe(chipsOf(row)), chips);
}

// No listener here writes text into the row, so the first two clicks leave the chips in place.
// After the text changes, index 0 is the Create Note chip, and its click must raise createNote
// while the list of selected commands stays at 2.
void TestCommandShortcutsRow::clicksReportTheirChip()
{
    CommandShortcutsRow row;
    row.resize(700, 50);
    row.show();
    QList<Command> selected;
    int createNotes = 0;
    connect(&row, &CommandShortcutsRow::commandSelected, this, [&](Command command) { selected << command; });
    connect(&row, &CommandShortcutsRow::createNote, this, [&] { ++createNotes; });

    QTest::mouseClick(chipsOf(row)[2], Qt::LeftButton);
    QTest::mouseClick(chipsOf(row)[0], Qt::LeftButton);
    QCOMPARE(selected, QList<Command>({Command::recentNotes, Command::newNote}));

    row.setCurrentText("/new_note  $Default ");
    QVERIFY(qobject_cast<CreateNoteInlineButton *>(chipsOf(row)[0]));
    QTest::mouseClick(chipsOf(row)[0], Qt::LeftButton);
    QCOMPARE(createNotes, 1);
    QCOMPARE(selected.size(), 2);
}

void TestCommandShortcutsRow::aChipReplacedByItsOwnClickOutlivesIt()
{
    // As in the window: the /new_note chip's click writes "/new_note" into the line at once,
    // and the row swaps that very chip for the Create Note chip.
    CommandShortcutsRow row;
    row.resize(700, 50);
    row.show();
    // A QPointer turns null when its object is destroyed, which lets the test see the moment of
    // deletion.
    QPointer<ShortcutChip> clicked = chipsOf(row)[0];
    bool aliveAfterSwap = false;
    connect(&row, &CommandShortcutsRow::commandSelected, this, [&](Command command) {
        row.setCurrentText(command.rawValue() + "  $Default ");
        // Still inside the chip's own click handling: had the swap destroyed the chip at once,
        // control would return into a dead object.
        aliveAfterSwap = !clicked.isNull();
    });
    QTest::mouseClick(clicked, Qt::LeftButton);
    QVERIFY(aliveAfterSwap);
    QCOMPARE(describe(chipsOf(row)).first(), "Create Note Ctrl+\u23CE");
    // Deletion is expected later, from the event loop, which this macro keeps running until the
    // pointer is null or the wait times out.
    QTRY_VERIFY(clicked.isNull());
}

void TestCommandShortcutsRow::hoverAndPressLooks()
{
    CommandShortcutsRow row;
    row.resize(700, 50);
    row.show();
    ShortcutChip *chip = chipsOf(row)[1];
    const QColor under = chip->palette().color(QPalette::Window);
    const QColor gray = Theme::gray();
    // At rest the chip is one tenth gray over nine tenths of the window colour: a channel of 240
    // under a gray of 140 gives 230.
    const QColor rest((under.red() * 9 + gray.red()) / 10.0, (under.green() * 9 + gray.green()) / 10.0,
        (under.blue() * 9 + gray.blue()) / 10.0);
    QVERIFY2(near(chipPixel(chip), rest), qPrintable(chipPixel(chip).name()));

    sendEnter(chip);
    QVERIFY2(near(chipPixel(chip), Theme::accent()), qPrintable(chipPixel(chip).name()));
    QCOMPARE(chip->scale(), 1.0);

    QTest::mousePress(chip, Qt::LeftButton, {}, QPoint(chip->width() / 2, chip->height() / 2));
    const QColor accent = Theme::accent();
    // Pressed, the accent covers the background at 80 percent: 240 under an accent of 40 gives 48
    // + 32 = 80.
    const QColor pressed(under.red() * 0.2 + accent.red() * 0.8, under.green() * 0.2 + accent.green() * 0.8,
        under.blue() * 0.2 + accent.blue() * 0.8);
    QCOMPARE(chip->scale(), 0.95);
    // Shrunk about its centre: the pixel sits inside the chip further in than at rest.
    const QImage image = chip->grab().toImage();
    // At scale 0.95 each side draws in by a fortieth of the width. For a chip 200 wide the edge
    // lies at 5 and this point at 14, well inside.
    const QColor inside
        = image.pixelColor(QPoint(chip->width() / 20 + 4, chip->height() / 2) * image.devicePixelRatio());
    QVERIFY2(near(inside, pressed), qPrintable(inside.name()));
    QTest::mouseRelease(chip, Qt::LeftButton, {}, QPoint(chip->width() / 2, chip->height() / 2));
    QCOMPARE(chip->scale(), 1.0);
}

// The hovered chip is taken away and brought back without a leave event. Whether the row makes a
// new chip or reuses the old one, it must not return with the hover look.
void TestCommandShortcutsRow::aChipThatComesBackStartsAtRest()
{
    CommandShortcutsRow row;
    row.resize(700, 50);
    row.show();
    sendEnter(chipsOf(row)[0]);
    QVERIFY(chipsOf(row)[0]->isHovered());
    row.setCurrentText("/new_note");
    row.setCurrentText("");
    QCOMPARE(chipsOf(row)[0]->title(), "/new_note");
    QVERIFY(!chipsOf(row)[0]->isHovered());
}

QTEST_MAIN(TestCommandShortcutsRow)
#include "tst_commandshortcutsrow.moc"
