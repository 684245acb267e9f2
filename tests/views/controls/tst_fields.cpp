// The text field family: title row and icon rule, border by hover and focus, Return and
// commits, the text area's placeholder and height bounds, the compound fields, the text line.
#include "ControlEvents.h"
#include "TestSupport.h"

#include "views/controls/CustomCheckbox.h"
#include "views/controls/CustomTextArea.h"
#include "views/controls/CustomTextField.h"
#include "views/controls/CustomTextFieldWithButton.h"
#include "views/controls/CustomTextFieldWithCheckboxAndButton.h"
#include "views/controls/FieldBox.h"
#include "views/controls/FieldLineEdit.h"
#include "views/controls/SecondaryButton.h"
#include "views/controls/SingleButton.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

using namespace ControlEvents;

// Many of these tests wait for a window to be exposed or active: visibility, layout and focus
// settle only once the window is up.
class TestFields : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Border colours are read straight after hover and focus changes, so they must not fade from
    // one to the other.
    void initTestCase()
    {
        TestSupport::prepareApplication();
        Theme::setAnimationsEnabled(false);
    }

    void iconRule_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("titleRowShown");
        QTest::addColumn<int>("symbolsInBox");
        // The icon belongs beside the title when there is one. It moves into the box only when the
        // title is empty, so it never shows twice.
        QTest::newRow("title and icon") << QStringLiteral("Vault") << QStringLiteral("folder") << true << 0;
        QTest::newRow("icon only") << QString() << QStringLiteral("folder") << false << 1;
        QTest::newRow("title only") << QStringLiteral("Vault") << QString() << true << 0;
        QTest::newRow("neither") << QString() << QString() << false << 0;
    }
    void iconRule()
    {
        QFETCH(QString, title);
        QFETCH(QString, icon);
        QFETCH(bool, titleRowShown);
        QFETCH(int, symbolsInBox);
        CustomTextField field(title, QStringLiteral("Path"));
        field.setIcon(icon);
        field.resize(300, field.sizeHint().height());
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        // The title row isn't asked for directly: a box pushed down from y 0 means that something
        // is laid out above it.
        QCOMPARE(field.fieldBox()->y() > 0, titleRowShown);
        int shownSymbols = 0;
        for (QWidget *child : field.fieldBox()->findChildren<QWidget *>()) {
            // The symbol's class is recognised by its name through the meta object. A hidden
            // symbol doesn't count, and isVisible is true only when the window itself is shown,
            // hence the wait above.
            if (child->isVisible() && child != field.input()
                && child->metaObject()->className() == QByteArray("SymbolView"))
                ++shownSymbols;
        }
        QCOMPARE(shownSymbols, symbolsInBox);
    }

    void borderFollowsHoverAndFocus()
    {
        QWidget window;
        auto *field = new CustomTextField(QStringLiteral("Title"), QStringLiteral("Type"), &window);
        // A second field gives the focus somewhere to go, so the first can lose it without the
        // window losing its activation.
        auto *other = new FieldLineEdit(QString(), &window);
        field->setGeometry(0, 0, 300, field->sizeHint().height());
        other->setGeometry(0, 100, 100, 20);
        window.resize(320, 140);
        window.show();
        // Active and not just exposed, because a widget gets the keyboard focus only in the active
        // window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        FieldBox *box = field->fieldBox();
        // Row 0 at the middle of the top side is the border itself, away from the corners.
        const QPoint edge(box->width() / 2, 0);
        const auto borderPixel = [&] { return pixel(box, edge); };

        // The window may give its first field the focus when it opens. Moving it away first makes
        // the next sample the resting border.
        other->setFocus();
        QTRY_VERIFY(!box->isFocused());
        const QColor rest = borderPixel();
        enter(box);
        const QColor hovered = borderPixel();
        // Hovering darkens the border, so its lightness must fall; the two colour names are
        // printed if it doesn't.
        QVERIFY2(hovered.lightness() < rest.lightness(), qPrintable(rest.name() + u' ' + hovered.name()));
        field->input()->setFocus();
        QTRY_VERIFY(box->isFocused());
        // Focused, hovered or not: the accent colour, two pixels wide.
        QVERIFY(near(borderPixel(), Theme::accentAsset(), 4));
        QVERIFY(near(pixel(box, edge + QPoint(0, 1)), Theme::accentAsset(), 4));
        leave(box);
        QVERIFY(near(borderPixel(), Theme::accentAsset(), 4));
        enter(box);
        other->setFocus();
        QTRY_VERIFY(!box->isFocused());
        // Losing the focus with the pointer still inside must return to the hovered colour and not
        // to the resting one. The comparison is exact because the same state should paint the same
        // pixel.
        QCOMPARE(borderPixel(), hovered);
        leave(box);
        QCOMPARE(borderPixel(), rest);
    }

    void hoveringTheTitleRowLeavesTheBorder()
    {
        CustomTextField field(QStringLiteral("Title"), QStringLiteral("Type"));
        field.resize(300, field.sizeHint().height());
        // The point lies in the title row above the box, so the field is entered but its box is
        // not.
        enter(&field, QPoint(5, 3));
        QVERIFY(!field.fieldBox()->isHovered());
    }

    void returnCommits_data()
    {
        QTest::addColumn<bool>("secure");
        QTest::newRow("plain") << false;
        QTest::newRow("secure") << true;
    }
    void returnCommits()
    {
        QFETCH(bool, secure);
        CustomTextField field(QString(), QStringLiteral("Key"));
        field.setSecure(secure);
        QSignalSpy committed(&field, &CustomTextField::committed);
        QSignalSpy edited(&field, &CustomTextField::textEdited);
        QTest::keyClicks(field.input(), QStringLiteral("ab"));
        QTest::keyClick(field.input(), Qt::Key_Return);
        QCOMPARE(committed.count(), 1);
        QCOMPARE(field.text(), QStringLiteral("ab"));
        // Two typed letters give two edits, and Return adds a commit but no third edit.
        QCOMPARE(edited.count(), 2);
        // A secure field behaves the same and differs in its echo mode; text still returns the
        // plain characters.
        QCOMPARE(field.input()->echoMode(), secure ? QLineEdit::Password : QLineEdit::Normal);
    }

    void settingTextIsNotAUserEdit()
    {
        CustomTextField field(QString(), QStringLiteral("Key"));
        CustomTextArea area(QString(), QStringLiteral("Body"), 40, 100);
        QSignalSpy fieldEdits(&field, &CustomTextField::textEdited);
        QSignalSpy areaEdits(&area, &CustomTextArea::textEdited);
        field.setText(QStringLiteral("from code"));
        area.setText(QStringLiteral("from code"));
        // Code that fills in stored text must not set off the handling meant for typing.
        QCOMPARE(fieldEdits.count(), 0);
        QCOMPARE(areaEdits.count(), 0);
        QTest::keyClicks(area.editor(), QStringLiteral("x"));
        QCOMPARE(areaEdits.count(), 1);
        // Setting the text leaves the cursor at the start, so the typed letter lands in front.
        QCOMPARE(area.text(), QStringLiteral("xfrom code"));
    }

    void textAreaPlaceholder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shown");
        QTest::newRow("empty") << QString() << true;
        // A single space is text: the placeholder tests for emptiness without trimming.
        QTest::newRow("one space") << QStringLiteral(" ") << false;
        QTest::newRow("text") << QStringLiteral("Hello") << false;
    }
    void textAreaPlaceholder()
    {
        QFETCH(QString, text);
        QFETCH(bool, shown);
        CustomTextArea area(QString(), QStringLiteral("Write here"), 60, 120);
        area.resize(300, 100);
        area.show();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        // The editor holds the focus in every row, so an empty area must show its placeholder even
        // while the user is about to type.
        area.editor()->setFocus();
        area.setText(text);
        TextView *placeholder = area.fieldBox()->findChild<TextView *>();
        QVERIFY(placeholder);
        QCOMPARE(placeholder->isVisible(), shown);
        // Clicks on the placeholder reach the editor.
        QVERIFY(placeholder->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void textAreaHeightBounds_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("expected");
        // The area is built with a minimum of 60 and a maximum of 120: one line needs less and is
        // raised to 60, forty need more and are held at 120.
        QTest::newRow("short text keeps the minimum") << 1 << 60;
        QTest::newRow("long text stops at the maximum") << 40 << 120;
    }
    void textAreaHeightBounds()
    {
        QFETCH(int, lines);
        QFETCH(int, expected);
        CustomTextArea area(QString(), QStringLiteral("Body"), 60, 120);
        area.resize(300, 200);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // Every repetition ends in a line break, so the editor holds one line more than the count,
        // the last of them empty.
        area.setText(QStringLiteral("line\n").repeated(lines));
        // The height may follow the text after the event loop has run, so the check is repeated
        // until it holds or times out.
        QTRY_COMPARE(area.fieldBox()->sizeHint().height(), expected);
    }

    void textAreaGrowsWithItsText_data()
    {
        QTest::addColumn<bool>("textBeforeShow");
        QTest::newRow("text set while shown") << false;
        QTest::newRow("text set before the first show") << true;
    }
    void textAreaGrowsWithItsText()
    {
        QFETCH(bool, textBeforeShow);
        const QString sixLines = QStringLiteral("a\nb\nc\nd\ne\nf");
        CustomTextArea area(QString(), QStringLiteral("Body"), 40, 400);
        // Taken before any text is set, as the baseline that the grown box has to beat by more
        // than 50 pixels.
        const int empty = area.fieldBox()->sizeHint().height();
        if (textBeforeShow)
            area.setText(sixLines);
        area.resize(300, 500);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // In the second row this sets the text that is already there. The growth must not depend
        // on the text being different from before.
        area.setText(sixLines);
        QTRY_VERIFY(area.fieldBox()->height() > empty + 50);
        // A scroll range of 0 means that all six lines fit, so the box has really grown to the
        // text and hasn't just become taller. The maximum of 400 and the window's 500 leave room
        // for that.
        QCOMPARE(area.editor()->verticalScrollBar()->maximum(), 0);
    }

    void contradictoryHeightsRaiseTheMaximum()
    {
        // Registered before the constructor, which is where the warning comes from. The test also
        // fails if the message never appears.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Contradictory frame constraints")));
        CustomTextArea area(QString(), QStringLiteral("Body"), 150, 80);
        // With a minimum of 150 and a maximum of 80 the minimum wins: the maximum becomes 150,
        // which leaves 150 as the one possible height.
        QCOMPARE(area.maxHeight(), 150);
        QCOMPARE(area.fieldBox()->sizeHint().height(), 150);
    }

    void fieldWithButton()
    {
        CustomTextFieldWithButton field(QString(), QStringLiteral("Path"), QStringLiteral("Browse"));
        field.resize(400, field.sizeHint().height());
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        SecondaryButton *button = field.findChild<SecondaryButton *>();
        // The button sits inside the bordered box, not beside it.
        QCOMPARE(button->parentWidget(), field.fieldBox());
        // Here size gives the button's ButtonSize, not the pixel size of a QWidget.
        QCOMPARE(button->size(), ButtonSize::small);
        QVERIFY(button->x() > field.input()->x());
        QSignalSpy clicked(&field, &CustomTextFieldWithButton::buttonClicked);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(clicked.count(), 1);
        QSignalSpy edited(&field, &CustomTextFieldWithButton::textEdited);
        QTest::keyClicks(field.input(), QStringLiteral("/v"));
        QTest::keyClick(field.input(), Qt::Key_Return);
        // Return in the input must not press the button, so the count stays at 1 from the mouse
        // click.
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(edited.count(), 2);
    }

    void checkboxRow_data()
    {
        QTest::addColumn<bool>("buttonDisabled");
        QTest::newRow("with button") << false;
        QTest::newRow("button left out") << true;
    }
    void checkboxRow()
    {
        QFETCH(bool, buttonDisabled);
        CustomTextFieldWithCheckboxAndButton field(QString(), QStringLiteral("Template Name"), QStringLiteral("trash"),
            Qt::red, Qt::darkRed, QStringLiteral("Enable"));
        // Disabling the button removes it from the row instead of graying it out, so the check box
        // moves to the end.
        field.setButtonDisabled(buttonDisabled);
        field.resize(400, field.sizeHint().height());
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QVERIFY(field.fieldBox()->height() >= 54);
        QCOMPARE(field.button()->isVisible(), !buttonDisabled);
        // QRect::right is the last column inside, left + width - 1. A check box at 100 with a
        // width of 50 has right 149 and ends at 150.
        const int checkboxEnd = field.checkbox()->geometry().right() + 1;
        if (buttonDisabled) {
            QCOMPARE(field.fieldBox()->width() - checkboxEnd, 12);
        } else {
            // The distance runs to the button's frame, not to its widget, which has room around
            // the frame. frameRect is in the button's own coordinates, so x is added to bring it
            // into the box.
            QCOMPARE(field.button()->frameRect().left() + field.button()->x() - checkboxEnd, 24 + 1);
            QSignalSpy clicked(&field, &CustomTextFieldWithCheckboxAndButton::buttonClicked);
            QTest::mouseClick(field.button(), Qt::LeftButton, {}, field.button()->rect().center());
            QCOMPARE(clicked.count(), 1);
        }
    }

    void readOnlyText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("secondary");
        QTest::newRow("empty shows the placeholder") << QString() << QStringLiteral("Template Name") << true;
        // The tags must appear as typed: the text is user input and is not read as rich text.
        QTest::newRow("name") << QStringLiteral("<b>Daily</b>") << QStringLiteral("<b>Daily</b>") << false;
    }
    void readOnlyText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(bool, secondary);
        CustomTextFieldWithCheckboxAndButton field(
            QString(), QStringLiteral("Template Name"), QStringLiteral("trash"), Qt::red, Qt::darkRed, QString());
        field.setText(text);
        field.setTextFieldDisabled(true);
        field.resize(400, field.sizeHint().height());
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        // The input is hidden rather than locked, and a text line takes its place. It shows the
        // placeholder in the secondary tone when the text is empty.
        QVERIFY(!field.input()->isVisible());
        QCOMPARE(field.readOnlyText()->text(), shown);
        QCOMPARE(field.readOnlyText()->tone() == TextView::Tone::secondary, secondary);
        // The check box still works with the field read-only, and the label is absent.
        QSignalSpy toggled(&field, &CustomTextFieldWithCheckboxAndButton::checkedToggled);
        // This field turns an empty label into no label, so the check box doesn't keep the 8-pixel
        // gap that an empty one would leave.
        QCOMPARE(field.checkbox()->label(), std::nullopt);
        QTest::mouseClick(field.checkbox(), Qt::LeftButton, {}, field.checkbox()->rect().center());
        QCOMPARE(toggled.count(), 1);
        QVERIFY(field.isChecked());
        // Using the check box must not make the box look as if its text were being edited.
        QVERIFY(!field.fieldBox()->isFocused());
    }

    void textViewSizeFollowsTextAndFont()
    {
        // The measured text is kept between layouts; a new text or font measures again.
        TextView view(QStringLiteral("short"));
        // Measures the current text in the current font on each call, so it gives the right answer
        // after every change below and exposes a size that was kept too long.
        auto advance = [&view] { return QFontMetrics(view.font()).horizontalAdvance(view.text()); };
        QCOMPARE(view.sizeHint().width(), advance());
        view.setText(QStringLiteral("a rather longer name"));
        QCOMPARE(view.sizeHint().width(), advance());
        view.setFont(Theme::font(26, QFont::Bold));
        QCOMPARE(view.sizeHint().width(), advance());
        // The height is that of one line, and it must follow the new font as well as the width
        // does.
        QCOMPARE(view.sizeHint().height(), QFontMetrics(view.font()).height());
    }
};

QTEST_MAIN(TestFields)
#include "tst_fields.moc"
