/*
 * Stacks a name row, a text area and two caption lines, and passes the controls' signals on as its
 * own. Values come in as a TemplateEditorContent, first in the constructor and later through
 * reloadTexts, and live only in the controls. The name lock is set once, at construction, while
 * the right to delete and the save error have their own setters.
 */
#include "views/settings/TemplateEditorView.h"

#include "views/controls/CustomTextArea.h"
#include "views/controls/CustomTextFieldWithCheckboxAndButton.h"
#include "views/controls/Theme.h"
#include "views/settings/SettingsLook.h"

#include <QLabel>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

struct Texts {
    static QString namePlaceholder() { return QStringLiteral("Template Name"); }
    static QString enable() { return QStringLiteral("Enable"); }
    static QString contentPlaceholder() { return QStringLiteral("Enter template content..."); }
};

constexpr int contentMinHeight = 150;
constexpr int contentMaxHeight = 300;

} // namespace

TemplateEditorView::TemplateEditorView(const TemplateEditorContent &shown, QWidget *parent)
    : QWidget(parent)
    , m_nameRow(new CustomTextFieldWithCheckboxAndButton(QString(), Texts::namePlaceholder(), QStringLiteral("trash"),
          Theme::problemRed(parent), Theme::withOpacity(Theme::problemRed(parent), 0.8), Texts::enable(), this))
    , m_contentArea(
          new CustomTextArea(QString(), Texts::contentPlaceholder(), contentMinHeight, contentMaxHeight, this))
    , m_saveError(new QLabel(this))
    , m_readOnly(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_nameRow);
    layout->addWidget(m_contentArea);
    layout->addWidget(m_saveError);
    layout->addWidget(m_readOnly);

    // Plain text: the reason comes from the system and the file name from the user.
    m_saveError->setTextFormat(Qt::PlainText);
    m_saveError->setWordWrap(true);
    m_saveError->setFont(Theme::font(Theme::TextStyle::caption));
    QPalette red = m_saveError->palette();
    red.setColor(QPalette::WindowText, SettingsLook::red());
    m_saveError->setPalette(red);
    m_saveError->hide();
    m_readOnly->setTextFormat(Qt::PlainText);
    m_readOnly->setWordWrap(true);
    m_readOnly->setFont(Theme::font(Theme::TextStyle::caption));
    m_readOnly->hide();

    setCanDelete(shown.canDelete);
    // Being synced locks only the name. The text is locked by a read-only reason, so a synced
    // template without one can still be edited.
    m_nameRow->setTextFieldDisabled(shown.isSynced);
    reloadTexts(shown);

    // Connected after the controls are filled, so that the starting values are not reported as the
    // user's edits.
    connect(m_nameRow, &CustomTextFieldWithCheckboxAndButton::textEdited, this, &TemplateEditorView::nameEdited);
    connect(m_nameRow, &CustomTextFieldWithCheckboxAndButton::checkedToggled, this,
        &TemplateEditorView::showInDropdownToggled);
    connect(m_nameRow, &CustomTextFieldWithCheckboxAndButton::buttonClicked, this, &TemplateEditorView::deleteClicked);
    connect(m_contentArea, &CustomTextArea::textEdited, this, &TemplateEditorView::contentEdited);
}

void TemplateEditorView::reloadTexts(const TemplateEditorContent &shown)
{
    m_nameRow->setText(shown.name);
    m_nameRow->setChecked(shown.showInDropdown);
    // Applied before the early return below, because the reason can change while the text stays
    // the same.
    m_contentArea->editor()->setReadOnly(!shown.readOnlyReason.isEmpty());
    m_readOnly->setText(shown.readOnlyReason);
    m_readOnly->setVisible(!shown.readOnlyReason.isEmpty());
    // Equal text is not set again, which leaves the caret, the selection and the scroll position
    // untouched.
    if (shown.content == m_contentArea->text())
        return;
    QTextEdit *editor = m_contentArea->editor();
    const int caret = editor->textCursor().position();
    const int scrolled = editor->verticalScrollBar()->value();
    m_contentArea->setText(shown.content);
    QTextCursor cursor = editor->textCursor();
    // A shorter text may end before the old caret: a caret at 120 in a text that now has 80
    // characters goes to 80.
    cursor.setPosition(std::min(caret, int(shown.content.size())));
    editor->setTextCursor(cursor);
    // Restored last, because setting the cursor can scroll the editor to make the caret visible.
    editor->verticalScrollBar()->setValue(scrolled);
}

// No value hides the line and clears its text; a message shows it.
void TemplateEditorView::setSaveError(const std::optional<QString> &message)
{
    m_saveError->setText(message.value_or(QString()));
    m_saveError->setVisible(message.has_value());
}

void TemplateEditorView::setCanDelete(bool canDelete)
{
    m_nameRow->setButtonDisabled(!canDelete);
}
