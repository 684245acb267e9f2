/*
 * Combines an input, a check box and an icon button in one row, where the input can be swapped for
 * a text view showing the same content. The hidden or visible input remains the one holder of the
 * text, and showReadOnlyText() copies from it to the view. That copy is renewed by setText() and
 * on each call of setTextFieldDisabled(), so typing in between need not update it.
 */
#include "views/controls/CustomTextFieldWithCheckboxAndButton.h"

#include "views/controls/CustomCheckbox.h"
#include "views/controls/FieldBox.h"
#include "views/controls/FieldLineEdit.h"
#include "views/controls/SingleButton.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"

#include <QHBoxLayout>

namespace {
constexpr int rowMinimumHeight = 38;
constexpr int rowVerticalInset = 8;
constexpr int buttonGapWidth = 8;

// Turns an empty label into no label, because the check box reserves the 8-pixel gap for any label
// it has, even an empty one.
std::optional<QString> labelOrNone(const QString &label)
{
    return label.isEmpty() ? std::nullopt : std::optional<QString>(label);
}
} // namespace

CustomTextFieldWithCheckboxAndButton::CustomTextFieldWithCheckboxAndButton(const QString &title,
    const QString &placeholder, const QString &buttonIcon, const QColor &buttonForegroundColor,
    const QColor &buttonHoverColor, const QString &checkboxLabel, QWidget *parent)
    : TitledField(title, InBoxIcon::allowed, parent)
    , m_input(new FieldLineEdit(placeholder, fieldBox()))
    , m_readOnlyText(new TextView(QString(), fieldBox()))
    , m_checkbox(new CustomCheckbox(labelOrNone(checkboxLabel), fieldBox()))
    , m_buttonGap(new QWidget(fieldBox()))
    , m_button(new SingleButton(
          buttonIcon, 12, buttonForegroundColor, buttonHoverColor, SingleButtonSize::regular, fieldBox()))
{
    m_readOnlyText->setFont(Theme::font(14));
    m_readOnlyText->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_readOnlyText->hide();
    m_buttonGap->setFixedWidth(buttonGapWidth);
    // The minimum includes the insets: 38 + 2 * 8 = 54.
    fieldBox()->setMinimumHeight(rowMinimumHeight + 2 * rowVerticalInset);

    boxRow()->setContentsMargins(12, rowVerticalInset, 12, rowVerticalInset);
    boxRow()->addWidget(m_input, 1);
    // The input and this view both have stretch 1, but one of them is hidden and takes no space,
    // so the other fills the row.
    boxRow()->addWidget(m_readOnlyText, 1, Qt::AlignVCenter);
    boxRow()->addWidget(m_checkbox, 0, Qt::AlignVCenter);
    boxRow()->addWidget(m_buttonGap);
    boxRow()->addWidget(m_button, 0, Qt::AlignVCenter);
    fieldBox()->watchFocusOf(m_input);

    connect(m_input, &QLineEdit::textEdited, this, &CustomTextFieldWithCheckboxAndButton::textEdited);
    connect(m_checkbox, &CustomCheckbox::toggled, this, &CustomTextFieldWithCheckboxAndButton::checkedToggled);
    connect(m_button, &SingleButton::clicked, this, &CustomTextFieldWithCheckboxAndButton::buttonClicked);
}

QString CustomTextFieldWithCheckboxAndButton::text() const
{
    return m_input->text();
}

void CustomTextFieldWithCheckboxAndButton::setText(const QString &text)
{
    if (text != m_input->text())
        m_input->setText(text);
    // Runs even for an equal text, and also while the view is hidden, which is harmless as it only
    // refreshes the copy.
    showReadOnlyText();
}

bool CustomTextFieldWithCheckboxAndButton::isChecked() const
{
    return m_checkbox->isChecked();
}

void CustomTextFieldWithCheckboxAndButton::setChecked(bool checked)
{
    m_checkbox->setChecked(checked);
}

void CustomTextFieldWithCheckboxAndButton::setButtonDisabled(bool disabled)
{
    m_buttonDisabled = disabled;
    // The gap is a widget of its own so that it can go with the button; otherwise 8 empty pixels
    // would stay after the check box.
    m_buttonGap->setHidden(disabled);
    m_button->setHidden(disabled);
}

void CustomTextFieldWithCheckboxAndButton::setTextFieldDisabled(bool disabled)
{
    m_textFieldDisabled = disabled;
    // A read-only row has no input to focus, so the border shows only hover and rest.
    fieldBox()->watchFocusOf(disabled ? nullptr : m_input);
    m_input->setHidden(disabled);
    m_readOnlyText->setVisible(disabled);
    // Picks up whatever was typed since the view was last filled.
    showReadOnlyText();
}

void CustomTextFieldWithCheckboxAndButton::showReadOnlyText()
{
    // With no text the view shows the placeholder in the secondary tone, which tells it apart from
    // a real value. text() still returns the empty string then.
    const bool empty = m_input->text().isEmpty();
    m_readOnlyText->setText(empty ? m_input->placeholderText() : m_input->text());
    m_readOnlyText->setTone(empty ? TextView::Tone::secondary : TextView::Tone::primary);
}
