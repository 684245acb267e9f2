/*
 * Builds one grid in which each row is a label in column 0 followed by captioned sample widgets.
 * The constructor runs the add methods in display order, and all of them place their cells through
 * addRow(), which moves m_row on. Samples meant to look hovered, pressed or focused are also noted
 * in member lists while they are built. applyStates() later walks those lists and sends made-up
 * events, so the looks come from the controls' own event handling and not from special setters. It
 * needs widgets with their final geometry, since the event positions are computed from their
 * rectangles.
 */
#include "views/controls/gallery/GalleryWindow.h"

#include "views/controls/CustomAccentButton.h"
#include "views/controls/CustomCheckbox.h"
#include "views/controls/CustomTabsView.h"
#include "views/controls/CustomTextArea.h"
#include "views/controls/CustomTextField.h"
#include "views/controls/CustomTextFieldWithButton.h"
#include "views/controls/CustomTextFieldWithCheckboxAndButton.h"
#include "views/controls/FieldBox.h"
#include "views/controls/FieldLineEdit.h"
#include "views/controls/KeyboardShortcutView.h"
#include "views/controls/SecondaryButton.h"
#include "views/controls/SingleButton.h"
#include "views/controls/SymbolView.h"
#include "views/controls/TabButton.h"
#include "views/controls/Theme.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTextEdit>

namespace {
// The order here is the order in the strip drawn by addSymbols(), filled row by row. A name added
// here appears in the gallery with no other change.
const QStringList allSymbols {
    QStringLiteral("checkmark"),
    QStringLiteral("checkmark.circle.fill"),
    QStringLiteral("xmark"),
    QStringLiteral("xmark.circle.fill"),
    QStringLiteral("exclamationmark.triangle.fill"),
    QStringLiteral("folder"),
    QStringLiteral("folder.circle.fill"),
    QStringLiteral("folder.fill.badge.plus"),
    QStringLiteral("doc.text"),
    QStringLiteral("doc.on.doc.fill"),
    QStringLiteral("arrow.triangle.2.circlepath"),
    QStringLiteral("arrow.clockwise"),
    QStringLiteral("arrow.down.circle.fill"),
    QStringLiteral("arrow.up.forward.square"),
    QStringLiteral("number"),
    QStringLiteral("plus"),
    QStringLiteral("plus.circle"),
    QStringLiteral("trash"),
    QStringLiteral("o.circle.fill"),
    QStringLiteral("command"),
    QStringLiteral("command.circle.fill"),
    QStringLiteral("keyboard"),
    QStringLiteral("gearshape"),
    QStringLiteral("gearshape.circle.fill"),
    QStringLiteral("magnifyingglass"),
    QStringLiteral("magnifyingglass.circle"),
    QStringLiteral("power.circle.fill"),
};

// Wraps a control in a cell with a small caption above it. The cell has no parent yet: addRow()
// hands it to the grid, which gives it to the window, and the control belongs to the cell from
// here on.
QWidget *captioned(const QString &caption, QWidget *control)
{
    auto *cell = new QWidget;
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *label = new QLabel(caption);
    // Plain text stops QLabel from guessing at rich text, so a caption that looks like markup is
    // shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setFont(Theme::font(10));
    layout->addWidget(label);
    // Left alignment leaves the control at its own width; without it the layout would stretch it
    // to the width of the cell, and a long caption would distort a small button.
    layout->addWidget(control, 0, Qt::AlignLeft);
    return cell;
}
} // namespace

GalleryWindow::GalleryWindow(QWidget *parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
{
    setWindowTitle(QStringLiteral("Mirvale controls"));
    m_grid->setContentsMargins(20, 20, 20, 20);
    m_grid->setHorizontalSpacing(24);
    m_grid->setVerticalSpacing(14);
    addButtons();
    addFields();
    addCheckboxes();
    addTabs();
    addKeyCaps();
    addSymbols();
    // After the last add method m_row is the first unused row. Giving that empty row all the
    // stretch collects spare height below the samples instead of spreading it between them.
    m_grid->setRowStretch(m_row, 1);
    // The widest rows hold six samples, in columns 1 to 6, so column 10 is empty and takes the
    // spare width. A row with ten or more samples would reach it and need a higher number here.
    m_grid->setColumnStretch(10, 1);
}

// Takes over the given widgets and uses up one grid row. Call it once for each finished row, as
// the position comes from m_row and not from the caller.
void GalleryWindow::addRow(const QString &name, const QList<QWidget *> &controls)
{
    auto *label = new QLabel(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Theme::font(12, QFont::DemiBold));
    m_grid->addWidget(label, m_row, 0, Qt::AlignLeft | Qt::AlignTop);
    // Column 0 holds the row's name, so the first control goes to column 1 and the sixth to column
    // 6. Top alignment keeps captions level when the controls of a row differ in height.
    for (int column = 0; column < controls.size(); ++column)
        m_grid->addWidget(controls[column], m_row, column + 1, Qt::AlignLeft | Qt::AlignTop);
    ++m_row;
}

void GalleryWindow::addButtons()
{
    QList<QWidget *> singles;
    for (const auto &[caption, size] : {std::pair {QStringLiteral("small"), SingleButtonSize::small},
             std::pair {QStringLiteral("regular"), SingleButtonSize::regular},
             std::pair {QStringLiteral("large"), SingleButtonSize::large}}) {
        singles << captioned(
            caption, new SingleButton(QStringLiteral("plus"), 14, Theme::primary(nullptr), Theme::accentAsset(), size));
    }
    // These three differ only in what happens to them afterwards: two are listed for events in
    // applyStates(), while the third is disabled at once.
    auto *hovered
        = new SingleButton(QStringLiteral("trash"), 12, Qt::red, Theme::accentAsset(), SingleButtonSize::regular);
    auto *pressed
        = new SingleButton(QStringLiteral("trash"), 12, Qt::red, Theme::accentAsset(), SingleButtonSize::regular);
    auto *disabled
        = new SingleButton(QStringLiteral("trash"), 12, Qt::red, Theme::accentAsset(), SingleButtonSize::regular);
    disabled->setDisabled(true);
    // The pressed sample is in both lists because a real press comes after the pointer has
    // entered; applyStates() handles m_hovered before m_pressed and so keeps that order.
    m_hovered << hovered << pressed;
    m_pressed << pressed;
    singles << captioned(QStringLiteral("hovered"), hovered) << captioned(QStringLiteral("pressed"), pressed)
            << captioned(QStringLiteral("disabled"), disabled);
    addRow(QStringLiteral("SingleButton"), singles);

    // Builds the same five samples for any text button. The argument is a factory taking a
    // ButtonSize, called once per sample because a widget can sit in only one cell. Capturing this
    // lets the lambda add the hover and press samples to the window's lists.
    const auto textButtons = [this](auto make) {
        QList<QWidget *> cells;
        cells << captioned(QStringLiteral("rest"), make(ButtonSize::regular));
        cells << captioned(QStringLiteral("small"), make(ButtonSize::small));
        QWidget *hover = make(ButtonSize::regular);
        QWidget *press = make(ButtonSize::regular);
        QWidget *off = make(ButtonSize::regular);
        off->setDisabled(true);
        m_hovered << hover << press;
        m_pressed << press;
        cells << captioned(QStringLiteral("hovered"), hover) << captioned(QStringLiteral("pressed"), press)
              << captioned(QStringLiteral("disabled"), off);
        return cells;
    };
    addRow(QStringLiteral("SecondaryButton"),
        textButtons([](ButtonSize size) -> QWidget * { return new SecondaryButton(QStringLiteral("Browse"), size); }));
    addRow(QStringLiteral("CustomAccentButton"), textButtons([](ButtonSize size) -> QWidget * {
        return new CustomAccentButton(QStringLiteral("Continue"), size);
    }));
}

void GalleryWindow::addFields()
{
    auto *rest = new CustomTextField(QStringLiteral("Vault"), QStringLiteral("Path to your vault"));
    rest->setIcon(QStringLiteral("folder"));
    auto *hovered = new CustomTextField(QString(), QStringLiteral("Search"));
    hovered->setIcon(QStringLiteral("magnifyingglass"));
    // The box inside the field is listed, not the field itself: sendEvent() delivers to exactly
    // the widget it is given, and an enter event is not passed on to children.
    m_hovered << hovered->fieldBox();
    auto *focused = new CustomTextField(QString(), QStringLiteral("Search"));
    focused->setIcon(QStringLiteral("magnifyingglass"));
    focused->setText(QStringLiteral("meeting notes"));
    // In the same way, focus is sent to the inner input and not to the frame around it.
    m_focused << focused->input();
    auto *secure = new CustomTextField(QStringLiteral("Secret"), QStringLiteral("Secret"));
    secure->setSecure(true);
    secure->setText(QStringLiteral("hunter2"));
    // One shared width keeps the four samples comparable, whatever their titles, texts or
    // placeholders would ask for.
    for (QWidget *field : QList<QWidget *> {rest, hovered, focused, secure})
        field->setFixedWidth(220);
    addRow(QStringLiteral("CustomTextField"),
        {captioned(QStringLiteral("rest, title + icon"), rest), captioned(QStringLiteral("hovered"), hovered),
            captioned(QStringLiteral("focused"), focused), captioned(QStringLiteral("secure"), secure)});

    auto *empty = new CustomTextArea(QStringLiteral("Template"), QStringLiteral("Write the template"), 60, 120);
    auto *filled = new CustomTextArea(QString(), QStringLiteral("Write the template"), 60, 120);
    // Six lines, two of them blank, give the area enough text to show its grown height beside the
    // empty sample, which is built with the same limits.
    filled->setText(QStringLiteral("# {{title}}\n\n{{content}}\n\n---\nCreated: {{date}}"));
    m_focused << filled->editor();
    empty->setFixedWidth(300);
    filled->setFixedWidth(300);
    addRow(QStringLiteral("CustomTextArea"),
        {captioned(QStringLiteral("placeholder"), empty), captioned(QStringLiteral("focused, grown"), filled)});

    auto *browse = new CustomTextFieldWithButton(QStringLiteral("Templates Folder to Sync"),
        QStringLiteral("Path to a templates folder (optional)"), QStringLiteral("Browse"));
    browse->setFixedWidth(340);
    auto *named = new CustomTextFieldWithCheckboxAndButton(QString(), QStringLiteral("Template Name"),
        QStringLiteral("trash"), Qt::red, Theme::withOpacity(Qt::red, 0.8), QStringLiteral("Enable"));
    named->setText(QStringLiteral("Meeting"));
    named->setChecked(true);
    // Set up like the previous field apart from its text and check mark, so that the differences
    // on show come from the two disabling calls below.
    auto *synced = new CustomTextFieldWithCheckboxAndButton(QString(), QStringLiteral("Template Name"),
        QStringLiteral("trash"), Qt::red, Theme::withOpacity(Qt::red, 0.8), QStringLiteral("Enable"));
    synced->setTextFieldDisabled(true);
    synced->setButtonDisabled(true);
    named->setFixedWidth(340);
    synced->setFixedWidth(340);
    addRow(QStringLiteral("Fields with buttons"),
        {captioned(QStringLiteral("with button"), browse), captioned(QStringLiteral("checkbox + button"), named),
            captioned(QStringLiteral("read-only, no button"), synced)});
}

void GalleryWindow::addCheckboxes()
{
    auto *off = new CustomCheckbox(QStringLiteral("Launch at login"));
    auto *on = new CustomCheckbox(QStringLiteral("Launch at login"));
    on->setChecked(true);
    auto *hovered = new CustomCheckbox(QStringLiteral("Hovered box"));
    // The point is in the checkbox's own coordinates, near its top left corner. Entries in
    // m_hovered get their event at the centre, which on a labelled checkbox lies away from that
    // corner, so this sample has a list of its own with a position.
    m_movedOver << qMakePair(static_cast<QWidget *>(hovered), QPoint(9, 9));
    auto *bare = new CustomCheckbox;
    auto *disabledOff = new CustomCheckbox(QStringLiteral("Disabled"));
    disabledOff->setDisabled(true);
    auto *disabledOn = new CustomCheckbox(QStringLiteral("Disabled"));
    disabledOn->setChecked(true);
    disabledOn->setDisabled(true);
    addRow(QStringLiteral("CustomCheckbox"),
        {captioned(QStringLiteral("off"), off), captioned(QStringLiteral("on"), on),
            captioned(QStringLiteral("hovered"), hovered), captioned(QStringLiteral("no label"), bare),
            captioned(QStringLiteral("disabled"), disabledOff), captioned(QStringLiteral("disabled, on"), disabledOn)});
}

void GalleryWindow::addTabs()
{
    auto *tabs = new CustomTabsView;
    // The four items cover the optional parts: two with an icon only, one with both optional
    // values and one with neither. The ids are new on each run, so the list is kept in a local for
    // the selection below to refer to.
    const QList<TabItem> items {
        {QUuid::createUuid(), QStringLiteral("Default"), QStringLiteral("doc.text"), std::nullopt},
        {QUuid::createUuid(), QStringLiteral("Meeting"), QStringLiteral("doc.text"), std::nullopt},
        {QUuid::createUuid(), QStringLiteral("Daily Note"), QStringLiteral("arrow.triangle.2.circlepath"),
            QStringLiteral("checkmark")},
        {QUuid::createUuid(), QStringLiteral("Plain"), std::nullopt, std::nullopt},
    };
    tabs->setTabs(items);
    tabs->setSelectedTabId(items[0].id);
    tabs->setFixedWidth(520);
    // Index 1 is the second tab, "Meeting". The first is selected, so the hover look is shown on
    // an unselected tab. The buttons are asked for only after setTabs() has supplied the items.
    m_hovered << tabs->tabButtons().at(1);
    addRow(QStringLiteral("CustomTabsView"), {captioned(QStringLiteral("first selected, second hovered"), tabs)});
}

void GalleryWindow::addKeyCaps()
{
    QList<QWidget *> caps;
    for (const auto &[caption, size] : {std::pair {QStringLiteral("small"), KeyboardKeyView::KeySize::small},
             std::pair {QStringLiteral("regular"), KeyboardKeyView::KeySize::regular},
             std::pair {QStringLiteral("large"), KeyboardKeyView::KeySize::large}}) {
        caps << captioned(caption, new KeyboardKeyView(QStringLiteral("Tab"), size, false));
    }
    caps << captioned(QStringLiteral("highlighted"),
        new KeyboardKeyView(QStringLiteral("Enter"), KeyboardKeyView::KeySize::regular, true));
    // The last list names the keys to show as pressed, here one of the three, so both looks appear
    // within a single shortcut.
    caps << captioned(QStringLiteral("shortcut, ⌘ pressed"),
        new KeyboardShortcutView({QStringLiteral("⌥"), QStringLiteral("⌘"), QStringLiteral("B")},
            KeyboardKeyView::KeySize::regular, {QStringLiteral("⌘")}));
    addRow(QStringLiteral("Key caps"), caps);
}

void GalleryWindow::addSymbols()
{
    // The symbols get a grid of their own inside one widget; as separate cells of the main grid
    // they would need far more columns than the other rows use.
    auto *strip = new QWidget;
    auto *grid = new QGridLayout(strip);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(6);
    for (int index = 0; index < allSymbols.size(); ++index) {
        auto *symbol = new SymbolView(allSymbols[index], 20, Theme::accentAsset());
        symbol->setToolTip(allSymbols[index]);
        // Fourteen symbols to a row: index 13 ends row 0, index 14 starts row 1 at column 0, and
        // the last of the 27, index 26, lands in row 1, column 12.
        grid->addWidget(symbol, index / 14, index % 14);
    }
    addRow(QStringLiteral("Symbols"), {strip});
}

// Sends each listed widget its events directly and synchronously, so the states are set when this
// returns. No leave, release or focus-out follows, which is why the looks stay until real input
// changes them. Calling it again sends the same events again.
void GalleryWindow::applyStates()
{
    for (QWidget *widget : std::as_const(m_hovered)) {
        // QRectF gives the true centre, where QRect::center() rounds: a width of 25 gives 12.5
        // here.
        const QPointF centre = QRectF(widget->rect()).center();
        QEnterEvent enter(centre, centre, widget->mapToGlobal(centre));
        QApplication::sendEvent(widget, &enter);
    }
    for (QWidget *widget : std::as_const(m_pressed)) {
        const QPointF centre = QRectF(widget->rect()).center();
        // The left button appears twice because Qt wants both the button that caused the event and
        // the set of buttons now held down.
        QMouseEvent press(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
            Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
    }
    for (const auto &[widget, point] : std::as_const(m_movedOver)) {
        QEnterEvent enter(point, point, widget->mapToGlobal(QPointF(point)));
        QApplication::sendEvent(widget, &enter);
        // An enter event alone may not tell a control which of its parts is under the pointer, so
        // a move to the same point follows, with no button held.
        QMouseEvent move(
            QEvent::MouseMove, point, widget->mapToGlobal(QPointF(point)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    for (QWidget *widget : std::as_const(m_focused)) {
        // The event is sent without moving the application's real focus, which only one widget can
        // have; that is how a text field and a text area can look focused together.
        QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
        QApplication::sendEvent(widget, &focusIn);
    }
}
