// The check box, the tab strip and the key caps: one toggle per click, hover on the box
// only, the disabled box, tab selection and scrolling, and caps lit by their labels.
#include "ControlEvents.h"
#include "Pixels.h"
#include "TestSupport.h"

#include "views/controls/CustomCheckbox.h"
#include "views/controls/CustomTabsView.h"
#include "views/controls/KeyboardShortcutView.h"
#include "views/controls/TabButton.h"
#include "views/controls/Theme.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

using namespace ControlEvents;

// The macro specialises a template, so it has to stand at global scope, outside the class that
// holds the enum.
Q_DECLARE_METATYPE(KeyboardKeyView::KeySize)

class TestChoices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Colours are grabbed right after a state change in the tests below, so the changes have to
    // take effect without a transition.
    void initTestCase()
    {
        TestSupport::prepareApplication();
        Theme::setAnimationsEnabled(false);
    }

    void checkboxTogglesOncePerClick_data()
    {
        QTest::addColumn<QPoint>("at");
        // The box covers x from 0 to 17, the gap 18 to 25, and the label starts at 26. So 9 lands
        // in the box, 22 in the gap and 40 in the label, and all three must toggle.
        QTest::newRow("box") << QPoint(9, 9);
        QTest::newRow("gap") << QPoint(22, 9);
        QTest::newRow("label") << QPoint(40, 9);
    }
    void checkboxTogglesOncePerClick()
    {
        QFETCH(QPoint, at);
        CustomCheckbox box(QStringLiteral("Launch at login"));
        box.resize(box.sizeHint());
        box.show();
        QSignalSpy toggled(&box, &CustomCheckbox::toggled);
        QTest::mouseClick(&box, Qt::LeftButton, {}, at);
        // A click handled by both the box and the row would count 2 here and leave the box
        // unchecked again.
        QCOMPARE(toggled.count(), 1);
        QCOMPARE(toggled.at(0).at(0).toBool(), true);
        QVERIFY(box.isChecked());
        QTest::mouseClick(&box, Qt::LeftButton, {}, at);
        QCOMPARE(toggled.count(), 2);
        QVERIFY(!box.isChecked());
    }

    void checkboxLooks()
    {
        CustomCheckbox box(QStringLiteral("Label"));
        box.resize(box.sizeHint());
        box.show();
        const QPoint inside = box.boxRect().center();
        QSignalSpy toggled(&box, &CustomCheckbox::toggled);
        box.setChecked(true);
        // A change made from code is silent; the signal is reserved for the user's clicks, so a
        // caller can write a stored value back without hearing it as new input.
        QCOMPARE(toggled.count(), 0);
        // One pixel below the top edge and four from the left, the sample sees the fill and stays
        // clear of the middle of the box.
        QVERIFY(near(pixel(&box, box.boxRect().topLeft() + QPoint(4, 1)), Theme::accentAsset(), 6));
        box.setChecked(false);
        QVERIFY(near(pixel(&box, inside), box.palette().color(QPalette::Base), 2));

        // Hovering the label shows the cursor but leaves the box; hovering the box marks it.
        enter(&box, QPoint(40, 9));
        // Enter alone says only that the pointer is over the widget. The move gives the position
        // from which the box's own hover is decided, separately from the cursor of the whole row.
        moveTo(&box, QPoint(40, 9));
        QCOMPARE(box.cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!box.isBoxHovered());
        moveTo(&box, inside);
        QVERIFY(box.isBoxHovered());
    }

    // Runs the same check in a light and a dark palette, since an outline with a fixed colour
    // could stand out in one and vanish in the other.
    void uncheckedOutlineStandsOut_data()
    {
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("text");
        QTest::newRow("light") << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("dark") << QColor(42, 42, 42) << QColor(235, 235, 235);
    }
    void uncheckedOutlineStandsOut()
    {
        QFETCH(QColor, base);
        QFETCH(QColor, text);
        QPalette palette;
        palette.setColor(QPalette::Base, base);
        palette.setColor(QPalette::Window, base);
        palette.setColor(QPalette::WindowText, text);
        // The box takes its colours when it is made, as in a window opened in that palette.
        QApplication::setPalette(palette);
        // A failed check returns from the function early. The guard puts a default palette back on
        // that path too, so the tests that follow don't inherit this one.
        const auto restore = qScopeGuard([] { QApplication::setPalette(QPalette()); });
        CustomCheckbox box(QStringLiteral("Enable"));
        // The widget paints the base colour behind itself, so a translucent outline would be
        // blended with the tested palette and not with some other background.
        box.setAutoFillBackground(true);
        box.setBackgroundRole(QPalette::Base);
        box.resize(box.sizeHint());
        box.show();
        const QRect square = box.boxRect();
        // Halfway down the left side the outline is a straight line; at a corner the sample could
        // fall on a smoothed or empty pixel.
        const QColor outline = pixel(&box, QPoint(square.left(), square.center().y()));
        // The outline is compared with the fill beside it. On failure the message names the
        // outline's colour.
        QVERIFY2(Pixels::contrast(outline, pixel(&box, square.center())) >= 3.0, qPrintable(outline.name()));
    }

    void checkboxSizes_data()
    {
        QTest::addColumn<bool>("hasLabel");
        QTest::addColumn<QString>("label");
        // A missing label and an empty one are different cases: the first leaves out the gap, the
        // second keeps it.
        QTest::newRow("no label") << false << QString();
        QTest::newRow("empty label") << true << QString();
        QTest::newRow("long label") << true << QStringLiteral("A long label that widens the row only");
    }
    void checkboxSizes()
    {
        QFETCH(bool, hasLabel);
        QFETCH(QString, label);
        CustomCheckbox box(hasLabel ? std::optional<QString>(label) : std::nullopt);
        box.resize(box.sizeHint());
        QCOMPARE(box.boxRect().size(), QSize(18, 18));
        const int labelWidth = QFontMetrics(Theme::font(14)).horizontalAdvance(label);
        // An empty label has an advance of 0 and gives 18 + 8 + 0 = 26, while no label gives 18.
        // The box itself stays 18 by 18 whatever the label.
        QCOMPARE(box.width(), hasLabel ? 18 + 8 + labelWidth : 18);
    }

    void disabledCheckboxIgnoresThePointer()
    {
        CustomCheckbox box(QStringLiteral("Check automatically"));
        box.resize(box.sizeHint());
        box.show();
        // Taken while the box is enabled and unchecked, so that the last check can tell the
        // disabled, checked fill from an empty box.
        const QColor enabledFill = pixel(&box, box.boxRect().center());
        box.setDisabled(true);
        QSignalSpy toggled(&box, &CustomCheckbox::toggled);
        enter(&box, box.boxRect().center());
        moveTo(&box, box.boxRect().center());
        TestSupport::expectRefusedClick();
        QTest::mouseClick(&box, Qt::LeftButton, {}, box.boxRect().center());
        QCOMPARE(toggled.count(), 0);
        QVERIFY(!box.isChecked());
        QVERIFY(!box.isBoxHovered());
        QCOMPARE(box.cursor().shape(), Qt::ArrowCursor);
        // Disabling blocks the pointer, not the code: setChecked still changes the box, which the
        // paler accent fill below relies on.
        box.setChecked(true);
        // Half opacity: the accent fill is paler than on an enabled box.
        const QColor half = pixel(&box, box.boxRect().topLeft() + QPoint(4, 1));
        // The disabled fill has to differ from the full accent by more than 10 in at least one
        // channel, and from the empty fill as well.
        QVERIFY(!near(half, Theme::accentAsset(), 10));
        QVERIFY(half != enabledFill);
    }

    void tabSelection()
    {
        // The three tabs cover a symbol in the third field, a symbol in the fourth, and neither.
        const QList<TabItem> tabs {{QUuid::createUuid(), QStringLiteral("Default"), QStringLiteral("doc.text"), {}},
            {QUuid::createUuid(), QStringLiteral("Meeting"), {}, QStringLiteral("checkmark")},
            {QUuid::createUuid(), QStringLiteral("Daily Note"), {}, {}}};
        CustomTabsView strip;
        strip.setTabs(tabs);
        strip.resize(600, strip.sizeHint().height());
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        // These pointers are used again after every change of selection, so the strip must restyle
        // its existing buttons and not build new ones when only the selection changes.
        const QList<TabButton *> buttons = strip.tabButtons();
        QCOMPARE(buttons.size(), 3);
        // Setting the tabs selects none of them; the first tab is not chosen by default.
        for (TabButton *button : buttons)
            QVERIFY(!button->isSelected());

        QSignalSpy selected(&strip, &CustomTabsView::tabSelected);
        // A click in the padding, away from the title, still selects.
        QTest::mouseClick(buttons[1], Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).value<QUuid>(), tabs[1].id);
        QCOMPARE(strip.selectedTabId(), tabs[1].id);
        QVERIFY(buttons[1]->isSelected() && !buttons[0]->isSelected());
        // Two pixels below the top edge, the sample lies in the padding above the title and shows
        // the selected fill.
        QVERIFY(near(pixel(buttons[1], QPoint(buttons[1]->width() / 2, 2)), Theme::accentAsset(), 4));
        // Clicking the selected tab writes the same identifier again.
        QTest::mouseClick(buttons[1], Qt::LeftButton, {}, buttons[1]->rect().center());
        QCOMPARE(selected.count(), 2);

        // An identifier that belongs to no tab is accepted, clears the highlight and sends no
        // signal, since the count stays at 2.
        strip.setSelectedTabId(QUuid::createUuid());
        QCOMPARE(selected.count(), 2);
        for (TabButton *button : buttons)
            QVERIFY(!button->isSelected());
        // No selection at all must look the same as an unknown identifier.
        strip.setSelectedTabId(std::nullopt);
        for (TabButton *button : buttons)
            QVERIFY(!button->isSelected());
    }

    void tabSizes()
    {
        const QFontMetrics metrics(Theme::font(13));
        TabButton plain({QUuid::createUuid(), QStringLiteral("Plain"), {}, {}});
        TabButton both(
            {QUuid::createUuid(), QStringLiteral("Plain"), QStringLiteral("doc.text"), QStringLiteral("checkmark")});
        // The 32 is the padding of both sides together, without any symbol.
        QCOMPARE(plain.sizeHint().width(), 32 + metrics.horizontalAdvance(QStringLiteral("Plain")));
        // The symbols add 12 and 10, and each brings a gap of 6, so the tab with both is 34 pixels
        // wider than the plain one.
        QCOMPARE(both.sizeHint().width(), plain.sizeHint().width() + 12 + 6 + 6 + 10);
        CustomTabsView empty;
        // A strip without tabs still asks for a height of 16, so it doesn't collapse to nothing.
        QCOMPARE(empty.sizeHint().height(), 16);
    }

    void manyTabsScrollWithoutABar()
    {
        QList<TabItem> tabs;
        // Thirty titles can't fit into a strip 300 pixels wide, which forces a scroll range.
        for (int i = 0; i < 30; ++i)
            tabs.append({QUuid::createUuid(), QStringLiteral("Template %1").arg(i), {}, {}});
        CustomTabsView strip;
        strip.setTabs(tabs);
        strip.resize(300, strip.sizeHint().height());
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QVERIFY(strip.horizontalScrollBar()->maximum() > 0);
        // The bar is hidden but still holds the range and the position, so scrolling and these
        // checks go through it.
        QVERIFY(!strip.horizontalScrollBar()->isVisible());
        // A plain vertical wheel has to move the strip sideways. The turn is -120 in y, one notch
        // towards the user, and must raise the horizontal value. It is sent to the viewport
        // because that is where a scroll area receives its wheel events.
        QWheelEvent wheel(QPointF(50, 10), strip.mapToGlobal(QPointF(50, 10)), {}, QPoint(0, -120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(strip.viewport(), &wheel);
        QVERIFY(strip.horizontalScrollBar()->value() > 0);
    }

    void tabItemEquality()
    {
        const QUuid id = QUuid::createUuid();
        const TabItem a {id, QStringLiteral("A"), {}, {}};
        QCOMPARE(a, (TabItem {id, QStringLiteral("A"), {}, {}}));
        // A field left out and one holding an empty string are not equal, so the two kinds of tab
        // can't stand in for each other.
        QVERIFY(a != (TabItem {id, QStringLiteral("A"), QString(), {}}));
        // Equal items need equal hashes, or a lookup in a QHash or QSet would miss them.
        QCOMPARE(qHash(a), qHash(TabItem {id, QStringLiteral("A"), {}, {}}));
    }

    void keyCapSizes_data()
    {
        QTest::addColumn<KeyboardKeyView::KeySize>("size");
        QTest::addColumn<int>("font");
        QTest::addColumn<int>("vertical");
        QTest::addColumn<int>("horizontal");
        QTest::newRow("small") << KeyboardKeyView::KeySize::small << 10 << 2 << 6;
        // With the regular size, a letter 8 pixels wide gives a cap of 8 + 2 * 8 = 24, and the
        // height grows by 2 * 3 = 6 over the font's own.
        QTest::newRow("regular") << KeyboardKeyView::KeySize::regular << 11 << 3 << 8;
        QTest::newRow("large") << KeyboardKeyView::KeySize::large << 13 << 4 << 10;
    }
    void keyCapSizes()
    {
        QFETCH(KeyboardKeyView::KeySize, size);
        QFETCH(int, font);
        QFETCH(int, vertical);
        QFETCH(int, horizontal);
        KeyboardKeyView cap(QStringLiteral("K"), size, false);
        cap.resize(cap.sizeHint());
        QCOMPARE(cap.font().pixelSize(), font);
        QCOMPARE(cap.font().weight(), QFont::Medium);
        // Measured with the cap's own font, so the expected size follows the pixel size and weight
        // checked just above.
        const QFontMetrics metrics(cap.font());
        QCOMPARE(cap.capRect().size(),
            QSize(metrics.horizontalAdvance(QStringLiteral("K")) + 2 * horizontal, metrics.height() + 2 * vertical));
    }

    void shortcutCapsLightByLabel()
    {
        KeyboardShortcutView row({QStringLiteral("⌥"), QStringLiteral("⌘"), QStringLiteral("B")});
        row.resize(row.sizeHint());
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        const QList<KeyboardKeyView *> caps = row.caps();
        QCOMPARE(caps.size(), 3);
        // The gap is counted from x plus width, the first column after the first cap, and comes to
        // 4.
        QCOMPARE(caps[1]->x() - (caps[0]->x() + caps[0]->width()), 4);
        for (KeyboardKeyView *cap : caps)
            QVERIFY(!cap->isHighlighted());
        // A pressed key that has no cap in the row, here X, is ignored; the matching cap lights
        // wherever it stands.
        row.setPressedKeys({QStringLiteral("⌘"), QStringLiteral("X")});
        QVERIFY(!caps[0]->isHighlighted() && caps[1]->isHighlighted() && !caps[2]->isHighlighted());
        // Two pixels in from the left is less than the smallest side padding in keyCapSizes, 6, so
        // the label can't cover the point.
        const QPoint fillPoint(2, caps[1]->capRect().center().y());
        QVERIFY(near(pixel(caps[1], fillPoint), Theme::accent(), 6));
        // The tolerance works the other way round here: the larger it is, the further an unlit cap
        // must be from the accent colour.
        QVERIFY(!near(pixel(caps[0], fillPoint), Theme::accent(), 40));
        KeyboardShortcutView empty({});
        // An empty list of keys is valid and gives a row with no caps.
        QCOMPARE(empty.caps().size(), 0);
    }

    void modifierCapsUsePlatformNames()
    {
        KeyboardKeyView cap(QStringLiteral("⌘"), KeyboardKeyView::KeySize::regular, false);
        const QFontMetrics metrics(cap.font());
#ifdef Q_OS_MACOS
        const QString shown = QStringLiteral("⌘");
#else
        const QString shown = QStringLiteral("Ctrl");
#endif
        // The width is that of the name shown plus 2 * 8 of regular padding, so a cap that
        // measured the symbol but drew "Ctrl" would fail.
        QCOMPARE(cap.sizeHint().width(), metrics.horizontalAdvance(shown) + 16);
        // The key keeps its symbol even where another name is drawn, because pressed keys are
        // matched by the symbol.
        QCOMPARE(cap.key(), QStringLiteral("⌘"));
    }
};

QTEST_MAIN(TestChoices)
#include "tst_choices.moc"
