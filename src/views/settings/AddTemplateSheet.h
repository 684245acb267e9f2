#pragma once
// The window-modal sheet that asks for a new regular template's name and text. Accepted
// through "Add Template" (only with a name), rejected through Cancel or Escape.
#include "models/ObsidianTemplate.h"

#include <QDialog>

class CustomAccentButton;
class CustomTextArea;
class CustomTextField;
class SecondaryButton;

class AddTemplateSheet : public QDialog {
    Q_OBJECT
public:
    explicit AddTemplateSheet(QWidget *parent = nullptr);

    // A new enabled regular template with its own identifier, from the typed texts.
    ObsidianTemplate newTemplate() const;

    CustomTextField *nameField() const { return m_nameField; }
    CustomTextArea *contentArea() const { return m_contentArea; }
    SecondaryButton *cancelButton() const { return m_cancelButton; }
    CustomAccentButton *addButton() const { return m_addButton; }

protected:
    // Opens with the name field focused, so that what is typed at once is its name.
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makeForm();

    CustomTextField *m_nameField;
    CustomTextArea *m_contentArea;
    SecondaryButton *m_cancelButton;
    CustomAccentButton *m_addButton;
};
