/*
 * Lays a line edit and a button side by side in the titled box and forwards their signals
 * separately. The line edit holds the text and the button holds its title, so nothing here can get
 * out of step with them.
 */
#include "views/controls/CustomTextFieldWithButton.h"

#include "views/controls/FieldBox.h"
#include "views/controls/FieldLineEdit.h"
#include "views/controls/SecondaryButton.h"

#include <QHBoxLayout>

CustomTextFieldWithButton::CustomTextFieldWithButton(
    const QString &title, const QString &placeholder, const QString &buttonTitle, QWidget *parent)
    : TitledField(title, InBoxIcon::allowed, parent)
    , m_input(new FieldLineEdit(placeholder, fieldBox()))
    , m_button(new SecondaryButton(buttonTitle, ButtonSize::small, fieldBox()))
{
    boxRow()->setContentsMargins(12, 10, 12, 10);
    // The input has the only stretch, so it takes the width the button leaves.
    boxRow()->addWidget(m_input, 1);
    boxRow()->addWidget(m_button, 0, Qt::AlignVCenter);
    fieldBox()->watchFocusOf(m_input);
    connect(m_input, &QLineEdit::textEdited, this, &CustomTextFieldWithButton::textEdited);
    connect(m_button, &SecondaryButton::clicked, this, &CustomTextFieldWithButton::buttonClicked);
}

QString CustomTextFieldWithButton::text() const
{
    return m_input->text();
}

void CustomTextFieldWithButton::setText(const QString &text)
{
    // Skipping an equal text keeps the cursor where the user left it.
    if (text != m_input->text())
        m_input->setText(text);
}

QString CustomTextFieldWithButton::buttonTitle() const
{
    return m_button->title();
}

void CustomTextFieldWithButton::setButtonTitle(const QString &title)
{
    m_button->setTitle(title);
}
