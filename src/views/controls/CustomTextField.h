#pragma once
// The single-line text input of the forms: plain or secure (masked), with an optional
// title row and symbol. The text is the caller's: setText() does not emit textEdited().
#include "views/controls/TitledField.h"

class FieldLineEdit;

class CustomTextField : public TitledField {
    Q_OBJECT
public:
    CustomTextField(const QString &title, const QString &placeholder, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QString placeholder() const;
    void setPlaceholder(const QString &placeholder);
    bool isSecure() const;
    void setSecure(bool secure);

    FieldLineEdit *input() const { return m_input; }

Q_SIGNALS:
    // The user changed the text.
    void textEdited(const QString &text);
    // The user pressed Return in the field.
    void committed();

private:
    FieldLineEdit *m_input;
};
