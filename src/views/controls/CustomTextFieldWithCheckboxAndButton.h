#pragma once
// A text field followed by a check box and an icon button inside one border (a template's
// name row with its enable box and delete button). The field can turn into read-only text
// and the button can be left out; values are the caller's and setters emit no user signal.
#include "views/controls/TitledField.h"

#include <optional>

class CustomCheckbox;
class FieldLineEdit;
class SingleButton;
class TextView;

class CustomTextFieldWithCheckboxAndButton : public TitledField {
    Q_OBJECT
public:
    CustomTextFieldWithCheckboxAndButton(const QString &title, const QString &placeholder, const QString &buttonIcon,
        const QColor &buttonForegroundColor, const QColor &buttonHoverColor, const QString &checkboxLabel,
        QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    bool isChecked() const;
    void setChecked(bool checked);
    bool isButtonDisabled() const { return m_buttonDisabled; }
    // Leaves the icon button and its gap out of the row (nothing is drawn greyed out).
    void setButtonDisabled(bool disabled);
    bool isTextFieldDisabled() const { return m_textFieldDisabled; }
    // Shows the text (or the placeholder while it is empty) as read-only text.
    void setTextFieldDisabled(bool disabled);

    FieldLineEdit *input() const { return m_input; }
    TextView *readOnlyText() const { return m_readOnlyText; }
    CustomCheckbox *checkbox() const { return m_checkbox; }
    SingleButton *button() const { return m_button; }

Q_SIGNALS:
    void textEdited(const QString &text);
    void checkedToggled(bool checked);
    void buttonClicked();

private:
    void showReadOnlyText();

    FieldLineEdit *m_input;
    TextView *m_readOnlyText;
    CustomCheckbox *m_checkbox;
    QWidget *m_buttonGap;
    SingleButton *m_button;
    bool m_buttonDisabled = false;
    bool m_textFieldDisabled = false;
};
