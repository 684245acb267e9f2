/*
 * Puts one line edit into the titled box and forwards its editing and Return signals, keeping no
 * copy of the text: every getter and setter goes straight to the line edit.
 */
#include "views/controls/CustomTextField.h"

#include "views/controls/FieldBox.h"
#include "views/controls/FieldLineEdit.h"

#include <QHBoxLayout>

CustomTextField::CustomTextField(const QString &title, const QString &placeholder, QWidget *parent)
    : TitledField(title, InBoxIcon::allowed, parent)
    , m_input(new FieldLineEdit(placeholder, fieldBox()))
{
    boxRow()->setContentsMargins(12, 10, 12, 10);
    boxRow()->addWidget(m_input, 1);
    fieldBox()->watchFocusOf(m_input);
    // QLineEdit emits textEdited for user edits only, so setText() needs no flag to stay silent.
    connect(m_input, &QLineEdit::textEdited, this, &CustomTextField::textEdited);
    connect(m_input, &QLineEdit::returnPressed, this, &CustomTextField::committed);
}

QString CustomTextField::text() const
{
    return m_input->text();
}

void CustomTextField::setText(const QString &text)
{
    // Setting even the same text would move the cursor to the end, disturbing a user whose edit is
    // echoed back.
    if (text != m_input->text())
        m_input->setText(text);
}

QString CustomTextField::placeholder() const
{
    return m_input->placeholderText();
}

void CustomTextField::setPlaceholder(const QString &placeholder)
{
    m_input->setPlaceholderText(placeholder);
}

bool CustomTextField::isSecure() const
{
    return m_input->echoMode() == QLineEdit::Password;
}

void CustomTextField::setSecure(bool secure)
{
    m_input->setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
}
