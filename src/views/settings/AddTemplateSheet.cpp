/*
 * Lays out a fixed-size dialog with a heading, a scrolling form and a row of two buttons, and
 * turns its fields into a template on request. Typing in the name field enables or disables the
 * add button, and the buttons end the dialog through accept() or reject(). Nothing is stored here:
 * the caller reads newTemplate() once the dialog has been accepted.
 */
#include "views/settings/AddTemplateSheet.h"

#include "services/SettingsService.h"
#include "views/controls/CustomAccentButton.h"
#include "views/controls/CustomTextArea.h"
#include "views/controls/CustomTextField.h"
#include "views/controls/FieldLineEdit.h"
#include "views/controls/SecondaryButton.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

struct Texts {
    static QString title() { return QStringLiteral("Add New Template"); }
    static QString nameTitle() { return QStringLiteral("Template Name"); }
    static QString namePlaceholder() { return QStringLiteral("Enter template name"); }
    static QString contentTitle() { return QStringLiteral("Template Content"); }
    static QString contentPlaceholder() { return QStringLiteral("Enter template content..."); }
    static QString placeholders() { return QStringLiteral("Available placeholders: {{title}}, {{content}}, {{date}}"); }
    static QString cancel() { return QStringLiteral("Cancel"); }
    static QString add() { return QStringLiteral("Add Template"); }
    static QString unnamed() { return QStringLiteral("New Template"); }
};

constexpr QSize sheetSize(500, 600);
constexpr int contentMinHeight = 200;
constexpr int contentMaxHeight = 300;
constexpr int sheetPadding = 20;

} // namespace

// The fields and buttons are created without a parent; they get one when the layouts they are put
// in are attached to the form or to the sheet, which then owns them.
AddTemplateSheet::AddTemplateSheet(QWidget *parent)
    : QDialog(parent)
    , m_nameField(new CustomTextField(Texts::nameTitle(), Texts::namePlaceholder()))
    , m_contentArea(
          new CustomTextArea(Texts::contentTitle(), Texts::contentPlaceholder(), contentMinHeight, contentMaxHeight))
    , m_cancelButton(new SecondaryButton(Texts::cancel()))
    , m_addButton(new CustomAccentButton(Texts::add()))
{
    setWindowTitle(Texts::title());
    setWindowModality(Qt::WindowModal);
    setFixedSize(sheetSize);

    auto *header = new TextView(Texts::title());
    header->setFont(Theme::font(Theme::TextStyle::headline));
    header->setContentsMargins(0, sheetPadding, 0, 0);

    // The text area starts with the default template, so a user who types only a name still gets a
    // usable text.
    m_contentArea->setText(SettingsService::defaultObsidianTemplateText());
    m_cancelButton->setFullWidth(true);
    m_addButton->setFullWidth(true);
    // The name field starts empty and textEdited has not fired yet, so the button has to begin
    // disabled.
    m_addButton->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(sheetPadding, sheetPadding, sheetPadding, sheetPadding);
    buttons->setSpacing(12);
    buttons->addWidget(m_cancelButton, 1);
    buttons->addWidget(m_addButton, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header, 0, Qt::AlignHCenter);
    // The form takes all the height that the heading and buttons leave, so those two stay in view
    // while the form scrolls.
    layout->addWidget(makeForm(), 1);
    layout->addLayout(buttons);

    // The name is not trimmed: a single space already enables the button, and deleting it disables
    // the button again.
    connect(m_nameField, &CustomTextField::textEdited, this,
        [this](const QString &name) { m_addButton->setEnabled(!name.isEmpty()); });
    connect(m_cancelButton, &SecondaryButton::clicked, this, &QDialog::reject);
    connect(m_addButton, &CustomAccentButton::clicked, this, &QDialog::accept);
}

// Runs on each showing, not just the first, and the focus goes to the line edit inside the field.
void AddTemplateSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_nameField->input()->setFocus(Qt::OtherFocusReason);
}

// Must be called once only, since it moves the name field and text area into the form it builds.
// The returned scroll area owns the form but has no parent itself until the caller puts it in a
// layout.
QWidget *AddTemplateSheet::makeForm()
{
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(sheetPadding, sheetPadding, sheetPadding, 0);
    column->setSpacing(20);
    column->addWidget(m_nameField);
    column->addWidget(m_contentArea);
    auto *placeholders = new TextView(Texts::placeholders());
    placeholders->setFont(Theme::font(Theme::TextStyle::caption));
    placeholders->setTone(TextView::Tone::secondary);
    placeholders->setContentsMargins(0, 0, 0, sheetPadding);
    column->addWidget(placeholders, 0, Qt::AlignHCenter);
    // Takes up spare height at the bottom, so the fields stay together at the top.
    column->addStretch(1);

    auto *scroll = new QScrollArea;
    // Its controls take the focus; the scroll area itself is no stop for Tab.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the form follow the width of the viewport. With the horizontal bar off, a form kept at
    // its own size could be cut off with no way to reach the rest.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(form);
    return scroll;
}

// Each call draws a fresh identifier, so two calls give two different templates even with the same
// texts; call it once per accepted sheet.
ObsidianTemplate AddTemplateSheet::newTemplate() const
{
    // Taken as typed: a name of spaces or one another template has is the user's choice.
    const QString name = m_nameField->text();
    // The add button is disabled for an empty name, so the fallback name serves a call made while
    // the field is empty.
    return ObsidianTemplate {QUuid::createUuid(), name.isEmpty() ? Texts::unnamed() : name, m_contentArea->text(), true,
        TemplateType::regular()};
}
