// The suggestion dropdown: row colours by kind, selection and hover, the hover rule, clicks,
// and the scroll anchors that follow the keyboard.
#include "services/NotificationHub.h"
#include "views/command/SystemColors.h"
#include "views/command/dropdown/FloatingDropdown.h"
#include "views/command/dropdown/FloatingDropdownRow.h"
#include "views/controls/Theme.h"

#include "Pixels.h"
#include "TestSupport.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

// Checks one dropdown widget in isolation: what its rows paint, which row counts as hovered or
// selected, what a click reports and where the list scrolls. Each test gets a fresh hub, host and
// dropdown from init, fills the list through setItems, then sends made-up pointer events or sets
// the selection and reads the rows back. Rows exist only after setItems and are fetched again
// after each refill. Scrolling is asked for through the notification hub, or follows from showing
// the dropdown. The metatype declared here lets the item kind travel through the test data tables.
Q_DECLARE_METATYPE(DropdownType)

namespace {

// Names count from 0 and the second field from 1, so hashtags(3) gives tag0 with 1, tag1 with 2
// and tag2 with 3. A row index therefore equals the number in its name.
QList<DropdownItem> hashtags(int count)
{
    QList<DropdownItem> items;
    for (int i = 0; i < count; ++i)
        items << DropdownItem(HashtagItem {QStringLiteral("tag%1").arg(i), i + 1});
    return items;
}

// No item has the kind "none", so that kind borrows the command item. Hashtag leaves the switch
// and falls to the last return, which also gives the function a value on every path.
DropdownItem sampleItem(DropdownType type)
{
    switch (type) {
    case DropdownType::command:
    case DropdownType::none:
        return Command(Command::newNote);
    case DropdownType::template_:
        return ObsidianTemplate::meetingTemplate();
    case DropdownType::folder:
        return FolderItem {"Projects"};
    case DropdownType::hashtag:
        break;
    }
    return HashtagItem {"idea", 3};
}

// The row's own background, left of its icon, where nothing else is drawn.
QColor backgroundPixel(FloatingDropdownRow *row)
{
    const QImage image = row->grab().toImage();
    // The image is in device pixels, the row in logical ones: at a ratio of 2 and a row height of
    // 30, the point (4, 15) becomes (8, 30).
    return image.pixelColor(QPoint(4, row->height() / 2) * image.devicePixelRatio());
}

// sendEvent delivers the event before it returns, so the hover can be checked on the next line.
// The real pointer is not moved.
void sendEnter(QWidget *widget)
{
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(widget, &enter);
}

void sendLeave(QWidget *widget)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

} // namespace

class TestFloatingDropdown : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void rowColours_data();
    void rowColours();
    void symbolIconsTakeTheKindsColour();
    void namesShowTheirUnderscores();
    void leavingAnyRowClearsTheHover();
    void clickAnywhereInARowSelectsItsItem();
    void choosingARowMayEmptyTheList();
    void selectionMatchesByIdentifier();
    void emptyListDrawsTheBoxOnly();
    void roomAboveTheBoxBelongsToTheEditor();

    void anchors_data();
    void anchors();
    void openingCentresTheSelection();

private:
    int rowTopInView(int row) const;

    NotificationHub *m_hub = nullptr;
    QWidget *m_host = nullptr;
    FloatingDropdown *m_dropdown = nullptr;
};

void TestFloatingDropdown::initTestCase()
{
    TestSupport::prepareApplication();
    // Colours and scroll positions are compared right after a call, so they must have reached
    // their end values by then.
    Theme::setAnimationsEnabled(false);
}

void TestFloatingDropdown::init()
{
    m_hub = new NotificationHub;
    m_host = new QWidget;
    m_host->resize(500, 420);
    m_dropdown = new FloatingDropdown(*m_hub, m_host);
    m_dropdown->resize(500, 400);
    // A child counts as visible only when its parents are shown, so the host is shown before a
    // test calls show() on the dropdown.
    m_host->show();
}

void TestFloatingDropdown::cleanup()
{
    // The host takes the dropdown, its child, with it. It goes before the hub because the dropdown
    // was given the hub by reference.
    delete m_host;
    delete m_hub;
}

void TestFloatingDropdown::rowColours_data()
{
    QTest::addColumn<DropdownType>("type");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("hovered");
    // The share of gray laid over the window colour: 0.0 means that the row paints no background
    // of its own.
    QTest::addColumn<qreal>("opacity");
    QTest::addColumn<QColor>("icon");

    const QColor primary = Theme::primary(nullptr);
    QTest::newRow("selected command") << DropdownType::command << true << false << 0.2 << primary;
    // Selection wins over hover: both the stronger background and the primary icon colour stay,
    // while the row still reports its hover.
    QTest::newRow("selected and hovered") << DropdownType::template_ << true << true << 0.2 << primary;
    QTest::newRow("hovered command") << DropdownType::command << false << true << 0.1 << Theme::accentAsset();
    QTest::newRow("hovered template") << DropdownType::template_ << false << true << 0.1 << SystemColors::green();
    QTest::newRow("hovered tag") << DropdownType::hashtag << false << true << 0.1 << SystemColors::blue();
    // The hover is still reported for a folder. Only its background is left out, so isHoverShown()
    // alone does not tell what is painted.
    QTest::newRow("hovered folder has no background")
        << DropdownType::folder << false << true << 0.0 << SystemColors::green();
    QTest::newRow("plain tag") << DropdownType::hashtag << false << false << 0.0 << SystemColors::blue();
    // The item here is a command, yet the icon is gray: the colour follows the kind given to
    // setItems and not the item.
    QTest::newRow("no kind") << DropdownType::none << false << false << 0.0 << Theme::gray();
}

void TestFloatingDropdown::rowColours()
{
    QFETCH(DropdownType, type);
    QFETCH(bool, selected);
    QFETCH(bool, hovered);
    QFETCH(qreal, opacity);
    QFETCH(QColor, icon);

    const DropdownItem item = sampleItem(type);
    m_dropdown->setItems({item}, type);
    m_dropdown->setSelectedItem(selected ? std::optional(item) : std::nullopt);
    m_dropdown->show();
    // Fetched after setItems, which makes the rows, and before the enter event, which needs one as
    // its target.
    FloatingDropdownRow *row = m_dropdown->rows().first();
    if (hovered)
        sendEnter(row);

    QCOMPARE(row->isHoverShown(), hovered);
    // Gray at the row's opacity over the window colour beneath the row.
    const QColor under = row->palette().color(QPalette::Window);
    const QColor gray = Theme::gray();
    // With a window red of 240, a gray red of 140 and an opacity of 0.1 the target is 216 + 14 =
    // 230. Readings from 228 to 232 pass, which leaves room for rounding in the blend.
    const QColor pixel = backgroundPixel(row);
    QVERIFY2(qAbs(pixel.red() - (under.red() * (1 - opacity) + gray.red() * opacity)) <= 2, qPrintable(pixel.name()));
    QVERIFY2(
        qAbs(pixel.blue() - (under.blue() * (1 - opacity) + gray.blue() * opacity)) <= 2, qPrintable(pixel.name()));
    QCOMPARE(row->iconColor(), icon);
}

void TestFloatingDropdown::symbolIconsTakeTheKindsColour()
{
    // The tinted symbol in the icon slot shows the kind's colour.
    for (const DropdownType type : {DropdownType::template_, DropdownType::hashtag}) {
        m_dropdown->setItems({sampleItem(type)}, type);
        m_dropdown->show();
        FloatingDropdownRow *row = m_dropdown->rows().first();
        const QImage image = row->grab().toImage();
        const QColor expected = type == DropdownType::hashtag ? SystemColors::blue() : SystemColors::green();
        bool found = false;
        // Looks through the columns of the icon slot and stops at the first match. One opaque
        // pixel within 7 of the expected value in each channel is enough, since the smoothed edges
        // of a symbol mix with the background.
        for (int x = 12; x < 30 && !found; ++x) {
            for (int y = 0; y < row->height() && !found; ++y) {
                const QColor pixel = image.pixelColor(QPoint(x, y) * image.devicePixelRatio());
                found = pixel.alpha() == 255 && qAbs(pixel.red() - expected.red()) < 8
                    && qAbs(pixel.green() - expected.green()) < 8 && qAbs(pixel.blue() - expected.blue()) < 8;
            }
        }
        QVERIFY2(found, "the symbol is drawn in the kind's colour");
    }
}

void TestFloatingDropdown::namesShowTheirUnderscores()
{
    // An underscore sits at or below the font's descent: cut off, "/new_note" reads "/new note".
    // A lone underscore against a space leaves nothing else to tell the rows apart.
    const auto grabOf = [this](const QString &name) {
        m_dropdown->setItems({DropdownItem(FolderItem {name})}, DropdownType::folder);
        m_dropdown->show();
        return m_dropdown->rows().first()->grab().toImage();
    };
    const QImage underscore = grabOf(QStringLiteral("_"));
    const QImage space = grabOf(QStringLiteral(" "));
    // Images of different sizes compare as unequal, so without this check the next one could pass
    // with the underscore cut off.
    QCOMPARE(underscore.size(), space.size());
    QVERIFY(underscore != space);
}

void TestFloatingDropdown::leavingAnyRowClearsTheHover()
{
    m_dropdown->setItems(hashtags(3), DropdownType::hashtag);
    m_dropdown->show();
    const auto rows = m_dropdown->rows();
    // Row 0 gets no leave event before row 1 is entered. The dropdown keeps a single hovered
    // index, so the second enter has to take the hover off row 0.
    sendEnter(rows[0]);
    sendEnter(rows[1]);
    QCOMPARE(m_dropdown->hoveredIndex(), std::optional(1));
    QVERIFY(!rows[0]->isHoverShown());
    QVERIFY(rows[1]->isHoverShown());

    // The leave comes from a row that is no longer the hovered one and still clears the hover: the
    // index is not compared with the row being left.
    sendLeave(rows[0]);
    QCOMPARE(m_dropdown->hoveredIndex(), std::nullopt);
    QVERIFY(!rows[1]->isHoverShown());
}

void TestFloatingDropdown::clickAnywhereInARowSelectsItsItem()
{
    const QList<DropdownItem> items = hashtags(3);
    m_dropdown->setItems(items, DropdownType::hashtag);
    m_dropdown->show();
    QList<DropdownItem> selected;
    connect(m_dropdown, &FloatingDropdown::itemSelected, this, [&](const DropdownItem &item) { selected << item; });
    FloatingDropdownRow *row = m_dropdown->rows()[2];

    // Entering a row must not choose it; only the click below may emit the signal.
    sendEnter(row);
    QCOMPARE(selected.size(), 0);
    // Three pixels from the right edge, well away from the icon, to show that the whole width of
    // the row takes the click.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 3, row->height() / 2));
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first(), items[2]);
}

void TestFloatingDropdown::choosingARowMayEmptyTheList()
{
    m_dropdown->setItems(hashtags(3), DropdownType::hashtag);
    m_dropdown->show();
    // Becomes null by itself when the row is destroyed, so the test can tell when that happens
    // without touching a dead row.
    QPointer<FloatingDropdownRow> row = m_dropdown->rows()[1];
    QString chosen;
    bool rowAlive = false;
    connect(m_dropdown, &FloatingDropdown::itemSelected, this, [&](const DropdownItem &item) {
        // As in the window: choosing closes the dropdown, and a closed dropdown lists nothing.
        m_dropdown->setItems({}, DropdownType::none);
        chosen = item.displayName();
        // Read while the row's own click is still being handled. Destroying the row at this point
        // would leave that handler running on a deleted object.
        rowAlive = !row.isNull();
    });
    QTest::mouseClick(row, Qt::LeftButton);
    QCOMPARE(chosen, QStringLiteral("#tag1"));
    QVERIFY(rowAlive);
    QVERIFY(m_dropdown->rows().isEmpty());
    // The row goes only once the event loop runs again, so this has to wait, while the list of
    // rows is already empty.
    QTRY_VERIFY(row.isNull());
}

void TestFloatingDropdown::selectionMatchesByIdentifier()
{
    ObsidianTemplate meeting = ObsidianTemplate::meetingTemplate();
    // Two items of different kinds share the name "Same", and a folder carries the text of the
    // template's id as its name. They show what counts as the same item and what does not.
    const QList<DropdownItem> items {
        FolderItem {"Same"}, HashtagItem {"Same", 1}, FolderItem {ObsidianTemplate::uuidString(meeting.id)}, meeting};
    m_dropdown->setItems(items, DropdownType::folder);

    // The count of 9 matches no row and the folder is of another kind, yet both "Same" rows are
    // selected: neither count nor kind takes part in the match.
    m_dropdown->setSelectedItem(DropdownItem(HashtagItem {"Same", 9}));
    const auto rows = m_dropdown->rows();
    QVERIFY(rows[0]->isSelected());
    QVERIFY(rows[1]->isSelected());
    QVERIFY(!rows[2]->isSelected());

    // Only the name changes. The id stays, so the template row must still be found, but the folder
    // named after that id must not.
    meeting.name = "Renamed";
    m_dropdown->setSelectedItem(DropdownItem(meeting));
    QVERIFY(!rows[2]->isSelected());
    QVERIFY(rows[3]->isSelected());

    m_dropdown->setSelectedItem(std::nullopt);
    for (FloatingDropdownRow *row : rows)
        QVERIFY(!row->isSelected());
}

void TestFloatingDropdown::emptyListDrawsTheBoxOnly()
{
    m_dropdown->setItems({}, DropdownType::hashtag);
    m_dropdown->show();
    QVERIFY(m_dropdown->rows().isEmpty());
    // With no rows the list takes no height, so whatever is drawn belongs to the box.
    QCOMPARE(m_dropdown->scrollArea()->height(), 0);
    // The pointer's region is the box with its shadow room all round: its centre is the box's.
    const QPoint boxCentre = m_dropdown->mask().boundingRect().center();
    QVERIFY(Pixels::at(Pixels::grab(m_dropdown), boxCentre).alpha() > 200);
}

void TestFloatingDropdown::roomAboveTheBoxBelongsToTheEditor()
{
    m_dropdown->setItems(hashtags(2), DropdownType::hashtag);
    m_dropdown->show();
    // Qt gives a masked widget no mouse events outside its mask. A click at y = 10 therefore goes
    // to what lies beneath, while one at y = 40 belongs to the dropdown.
    QVERIFY(!m_dropdown->mask().contains(QPoint(200, 10)));
    QVERIFY(m_dropdown->mask().contains(QPoint(200, 40)));
}

// A row's geometry is fixed within the scrolled content, so the scroll offset is taken off: a row
// at 600 with the bar at 580 shows at 20. A negative result means that it starts above the visible
// part.
int TestFloatingDropdown::rowTopInView(int row) const
{
    return m_dropdown->rows()[row]->geometry().top() - m_dropdown->scrollArea()->verticalScrollBar()->value();
}

void TestFloatingDropdown::anchors_data()
{
    QTest::addColumn<int>("row");
    // An ArrowDirection as a number, or -1 for a scroll request without a direction.
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("anchor");
    QTest::newRow("down brings the row to the top") << 20 << int(ArrowDirection::down) << "top";
    QTest::newRow("up brings the row to the bottom") << 20 << int(ArrowDirection::up) << "bottom";
    QTest::newRow("no direction centres it") << 20 << -1 << "centre";
    // Centring row 0 would need a negative scroll offset. The bar stops at 0, which leaves the row
    // at the top.
    QTest::newRow("the first row cannot go above the top") << 0 << -1 << "top";
}

void TestFloatingDropdown::anchors()
{
    QFETCH(int, row);
    QFETCH(int, direction);
    QFETCH(QString, anchor);

    const QList<DropdownItem> items = hashtags(40);
    m_dropdown->setItems(items, DropdownType::hashtag);
    m_dropdown->show();
    // Forty rows need more than the height limit of 300, so there is something to scroll.
    QCOMPARE(m_dropdown->scrollArea()->height(), 300);
    // The selection comes first: the posted request carries only a direction, and the row to
    // scroll to is the selected one.
    m_dropdown->setSelectedItem(items[row]);
    m_hub->postScrollToSelectedItem(direction < 0 ? std::nullopt : std::optional(ArrowDirection(direction)));

    const int visible = m_dropdown->scrollArea()->viewport()->height();
    const int height = m_dropdown->rows()[row]->height();
    const int top = rowTopInView(row);
    // Top and bottom must match exactly. The centre may be off by one because both halves are
    // whole numbers: a height of 31 gives 15, not 15.5.
    if (anchor == "top")
        QCOMPARE(top, 0);
    else if (anchor == "bottom")
        QCOMPARE(top + height, visible);
    else
        QVERIFY(qAbs(top + height / 2 - visible / 2) <= 1);
}

void TestFloatingDropdown::openingCentresTheSelection()
{
    // The window hides the dropdown when it closes and shows it again when one opens.
    const QList<DropdownItem> items = hashtags(40);
    m_dropdown->setItems(items, DropdownType::hashtag);
    // Leaves a hover behind before hiding, to show that the next opening starts without it.
    sendEnter(m_dropdown->rows()[1]);
    m_dropdown->hide();
    // Selected while hidden and with no scroll request posted, so it is showing the dropdown that
    // has to centre row 25.
    m_dropdown->setSelectedItem(items[25]);
    m_dropdown->show();
    const int visible = m_dropdown->scrollArea()->viewport()->height();
    QVERIFY(qAbs(rowTopInView(25) + m_dropdown->rows()[25]->height() / 2 - visible / 2) <= 1);
    QCOMPARE(m_dropdown->hoveredIndex(), std::nullopt);
}

// Supplies the QApplication that widgets need and runs the private slots as tests. The include
// below brings in the moc output for the class declared in this source file.
QTEST_MAIN(TestFloatingDropdown)
#include "tst_floatingdropdown.moc"
