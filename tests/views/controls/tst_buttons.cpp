// The three buttons, the press tracker and the hover cursor, as the user sees and uses them.
#include "ControlEvents.h"
#include "Pixels.h"
#include "TestSupport.h"

#include "views/controls/CustomAccentButton.h"
#include "views/controls/HoverCursor.h"
#include "views/controls/SecondaryButton.h"
#include "views/controls/SingleButton.h"
#include "views/controls/Theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>

using namespace ControlEvents;

namespace {
// True where the widget has painted nothing visible, which is how the tests find out whether a
// scaled button reaches a point. The tolerance of 1 leaves room for rounding but not for a faint
// fill.
bool showsWindow(QWidget *widget, QPoint at)
{
    return near(pixel(widget, at), widget->palette().color(QPalette::Window), 1);
}
} // namespace

// The size enums travel through QTest data columns, which hold values by meta type.
Q_DECLARE_METATYPE(SingleButtonSize)
Q_DECLARE_METATYPE(ButtonSize)

class TestButtons : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this slot once before the others. With animations off, a state change shows its
    // final look in the next grab, so the pixel checks need no waiting.
    void initTestCase()
    {
        TestSupport::prepareApplication();
        Theme::setAnimationsEnabled(false);
    }

    void singleButtonFrame_data()
    {
        QTest::addColumn<SingleButtonSize>("size");
        QTest::addColumn<int>("iconSize");
        QTest::addColumn<int>("edge");
        // The icon sizes run against the button sizes on purpose: a 40-pixel icon still gets a
        // 24-pixel frame and a 6-pixel one a 48-pixel frame, so the edge must come from the size
        // alone.
        QTest::newRow("small, big icon") << SingleButtonSize::small << 40 << 24;
        QTest::newRow("regular") << SingleButtonSize::regular << 12 << 32;
        QTest::newRow("large, tiny icon") << SingleButtonSize::large << 6 << 48;
    }
    void singleButtonFrame()
    {
        QFETCH(SingleButtonSize, size);
        QFETCH(int, iconSize);
        QFETCH(int, edge);
        SingleButton button(QStringLiteral("plus"), iconSize, Qt::black, Qt::blue, size);
        button.resize(button.sizeHint());
        QCOMPARE(button.frameRect().size(), QSize(edge, edge));
        // The frame is smaller than or equal to the widget; the room around it is what the hover
        // growth paints into.
        QVERIFY(button.rect().contains(button.frameRect()));
        // The radius follows the edge: 24 gives 4, 32 gives 6 and 48 gives 8.
        QCOMPARE(metricsOf(size).cornerRadius, edge == 24 ? 4 : edge == 32 ? 6 : 8);
        // The gray background fills the frame at rest, inside the rounded corners.
        QVERIFY(!showsWindow(&button, button.frameRect().topLeft() + QPoint(edge / 2, 1)));
    }

    void singleButtonStatesColourAndScale()
    {
        // A solid 20-pixel glyph, so that its centre pixel shows the symbol colour.
        SingleButton button(QStringLiteral("o.circle.fill"), 20, Qt::blue, Qt::red, SingleButtonSize::large);
        button.resize(button.sizeHint());
        button.show();
        const QPoint centre = button.rect().center();
        // Each call grabs the widget again, so the same lambda reads the colour of whatever state
        // the button is in by then.
        const auto redness = [&] { return pixel(&button, centre); };
        // Qt::blue is (0, 0, 255), so a high blue with a low red means the resting symbol colour.
        QCOMPARE(redness().blue() > 200 && redness().red() < 60, true);

        enter(&button);
        QVERIFY(button.isHovered());
        QVERIFY(near(redness(), QColor(Qt::red)));
        // Growth about the centre: the background now reaches the outer room.
        const QPoint justOutsideFrame = button.frameRect().topLeft() + QPoint(button.frameRect().width() / 2, -1);
        // This point is one pixel above the frame, at its horizontal middle, where the rounded
        // corners play no part.
        QVERIFY(!showsWindow(&button, justOutsideFrame));

        press(&button, centre);
        QVERIFY(button.isPressed());
        const QColor pressed = redness();
        // Pressing keeps the hover colour but weakens it. Red must drop below the full 255 yet
        // stay above 150, so neither an unchanged symbol nor one that has gone back to blue
        // passes.
        QVERIFY2(pressed.red() < 255 && pressed.red() > 150, qPrintable(pressed.name()));
        // Shrunk: the top edge of the frame is no longer covered.
        QVERIFY(showsWindow(&button, button.frameRect().topLeft() + QPoint(button.frameRect().width() / 2, 0)));

        release(&button, centre);
        QVERIFY(!button.isPressed());
        // No leave event was sent, so a release over the button falls back to the hovered look and
        // not to the resting blue.
        QVERIFY(near(redness(), QColor(Qt::red)));
    }

    void clickNeedsReleaseInside_data()
    {
        QTest::addColumn<bool>("releaseInside");
        QTest::addColumn<int>("clicks");
        QTest::newRow("click") << true << 1;
        // Both rows drag the pointer out with the button held; the first brings it back before
        // letting go. Leaving the button midway must therefore not cancel the click, and the place
        // of the release decides.
        QTest::newRow("press, drag out, release") << false << 0;
    }
    void clickNeedsReleaseInside()
    {
        QFETCH(bool, releaseInside);
        QFETCH(int, clicks);
        SecondaryButton button(QStringLiteral("Browse"));
        button.resize(button.sizeHint());
        QSignalSpy clicked(&button, &SecondaryButton::clicked);
        press(&button, button.rect().center());
        moveTo(&button, QPoint(-20, -20), Qt::LeftButton);
        // The button stays pressed while the pointer is outside, until the release arrives.
        QVERIFY(button.isPressed());
        release(&button, releaseInside ? button.rect().center() : QPoint(-20, -20));
        QVERIFY(!button.isPressed());
        QCOMPARE(clicked.count(), clicks);
    }

    void singleButtonClicksOnce()
    {
        SingleButton button(QStringLiteral("xmark"), 12, Qt::black, Qt::gray, SingleButtonSize::regular);
        button.resize(button.sizeHint());
        button.show();
        QSignalSpy clicked(&button, &SingleButton::clicked);
        // mouseClick sends a press and a release, and the pair must give one signal, not one for
        // each event.
        QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
        QCOMPARE(clicked.count(), 1);
    }

    void textButtonMetrics_data()
    {
        QTest::addColumn<ButtonSize>("size");
        QTest::newRow("small") << ButtonSize::small;
        QTest::newRow("regular") << ButtonSize::regular;
    }
    void textButtonMetrics()
    {
        QFETCH(ButtonSize, size);
        const ButtonSizeMetrics metrics = metricsOf(size);
        // Both kinds of text button share the metrics, so they go through the same checks by way
        // of their base class.
        for (TextButton *button :
            std::initializer_list<TextButton *> {new SecondaryButton(QStringLiteral("Browse"), size),
                new CustomAccentButton(QStringLiteral("Go"), size)}) {
            button->resize(button->sizeHint());
            QCOMPARE(button->font().pixelSize(), metrics.fontSize);
            const QFontMetrics fontMetrics(button->font());
            // The padding counts on both sides: a title 40 pixels wide with a padding of 10 would
            // need a frame of 60. The frame is measured, not the widget, which may be larger.
            QCOMPARE(button->frameRect().width(),
                fontMetrics.horizontalAdvance(button->title()) + 2 * metrics.horizontalPadding);
            QCOMPARE(button->frameRect().height(), fontMetrics.height() + 2 * metrics.verticalPadding);
            delete button;
        }
    }

    void fullWidthTakesTheOfferedWidth()
    {
        QWidget container;
        auto *layout = new QHBoxLayout(&container);
        auto *wide = new SecondaryButton(QStringLiteral("Wide"));
        // Only this button asks for full width, so the layout should give it all the spare room
        // while its neighbour keeps its size hint.
        wide->setFullWidth(true);
        auto *narrow = new SecondaryButton(QStringLiteral("Narrow"));
        layout->addWidget(wide);
        layout->addWidget(narrow);
        container.resize(600, 80);
        container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&container));
        QCOMPARE(narrow->width(), narrow->sizeHint().width());
        // The 40 pixels allow for the layout's margins and spacing. With a narrow button of 80,
        // the wide one would have to exceed 600 - 80 - 40 = 480.
        QVERIFY(wide->width() > 600 - narrow->width() - 40);
    }

    void accentGradientByState()
    {
        CustomAccentButton button(QStringLiteral("Continue"));
        button.resize(button.sizeHint());
        button.show();
        const QColor window = button.palette().color(QPalette::Window);
        // Six pixels in from both edges keeps the sample off the frame's border line while the
        // gradient has hardly moved on, which the tolerance of 12 absorbs.
        const QPoint topLeft = button.frameRect().topLeft() + QPoint(6, 6);
        const auto at = [&] { return pixel(&button, topLeft); };
        // Near the top-leading corner the gradient is close to its first colour.
        QVERIFY(near(at(), Theme::accentAsset(), 12));
        enter(&button);
        // The hovered fill is translucent, so the grabbed pixel is a mix with the window colour
        // and the expected value has to be blended the same way.
        QVERIFY(near(at(), over(Theme::withOpacity(Theme::accentAsset(), 0.9), window), 12));
        press(&button, button.rect().center());
        // The pointer is still inside, so the button is hovered and pressed at once; the pressed
        // opacity of 0.8 must win over the hovered 0.9.
        QVERIFY(near(at(), over(Theme::withOpacity(Theme::accentAsset(), 0.8), window), 12));
        release(&button, button.rect().center());
        button.setDisabled(true);
        // The disabled fill is one flat gray, so a tolerance of 3 is enough here. The sample lies
        // below the centre to keep away from the middle of the title.
        QVERIFY(near(pixel(&button, button.rect().center() + QPoint(0, 6)), Theme::gray(), 3));
    }

    void disabledButtonsDoNothing()
    {
        for (TextButton *button : std::initializer_list<TextButton *> {
                 new SecondaryButton(QStringLiteral("Browse")), new CustomAccentButton(QStringLiteral("Go"))}) {
            button->resize(button->sizeHint());
            button->show();
            QSignalSpy clicked(button, &TextButton::clicked);
            // Disabled before the pointer arrives, so hover and the hand cursor must never start.
            // The case where they are already on is tested in
            // disablingWhileHoveredDropsHoverAndCursor.
            button->setDisabled(true);
            enter(button);
            TestSupport::expectRefusedClick();
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            QCOMPARE(clicked.count(), 0);
            QVERIFY(!button->isHovered());
            QCOMPARE(button->cursor().shape(), Qt::ArrowCursor);
            delete button;
        }
    }

    void disabledTitleIsGray()
    {
        // A row of capital Ms offers many thick stems, so some pixels show the title colour in
        // full and not just a smoothed edge.
        SecondaryButton button(QStringLiteral("MMMMMMMM"));
        button.resize(button.sizeHint());
        button.setDisabled(true);
        QVERIFY(Pixels::anyIn(Pixels::grab(&button), button.frameRect(),
            [](const QColor &c) { return c.red() < 170 && qAbs(c.red() - c.green()) < 8; }));
    }

    void disablingWhileHoveredDropsHoverAndCursor()
    {
        SecondaryButton button(QStringLiteral("Browse"));
        button.resize(button.sizeHint());
        button.show();
        enter(&button);
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
        press(&button, button.rect().center());
        // No release or leave event follows. Disabling must itself clear the hover, the press and
        // the cursor, or the button would stay stuck in that look.
        button.setDisabled(true);
        QVERIFY(!button.isHovered());
        QVERIFY(!button.isPressed());
        QCOMPARE(button.cursor().shape(), Qt::ArrowCursor);
        // No growth and no shrink: the frame's edge is exactly covered, the room around it empty.
        const QPoint topMiddle = button.frameRect().topLeft() + QPoint(button.frameRect().width() / 2, 0);
        QVERIFY(!showsWindow(&button, topMiddle));
        QVERIFY(showsWindow(&button, topMiddle - QPoint(0, 1)));
    }

    void hoverCursorSetsArrowOnLeave()
    {
        QWidget widget;
        // The widget starts with a cursor that is neither the hand nor the arrow, which shows that
        // leaving sets the arrow and does not bring back the earlier cursor.
        widget.setCursor(Qt::IBeamCursor);
        // The helper is only constructed on the widget; after that it reacts to the widget's enter
        // and leave events without further calls.
        HoverCursor cursor(&widget, Qt::PointingHandCursor);
        enter(&widget);
        QCOMPARE(widget.cursor().shape(), Qt::PointingHandCursor);
        leave(&widget);
        QCOMPARE(widget.cursor().shape(), Qt::ArrowCursor);
    }
};

// Supplies main and runs the private slots. The moc file is included after it because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(TestButtons)
#include "tst_buttons.moc"
