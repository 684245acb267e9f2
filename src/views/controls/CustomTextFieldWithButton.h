#pragma once
// A text field with a small secondary button at its trailing end, inside the same border
// (folder-path rows with a browse button). Return runs nothing; the button always works.
#include "views/controls/TitledField.h"

class FieldLineEdit;
class SecondaryButton;

class CustomTextFieldWithButton : public TitledField {
    Q_OBJECT
public:
    CustomTextFieldWithButton(
        const QString &title, const QString &placeholder, const QString &buttonTitle, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QString buttonTitle() const;
    void setButtonTitle(const QString &title);

    FieldLineEdit *input() const { return m_input; }
    SecondaryButton *button() const { return m_button; }

Q_SIGNALS:
    void textEdited(const QString &text);
    void buttonClicked();

private:
    FieldLineEdit *m_input;
    SecondaryButton *m_button;
};
