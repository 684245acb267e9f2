#pragma once
// The editor of one template on the templates screen: its name row (with the Enable box
// and the trash button), its text, the line that says why its file was not saved and the
// line that says why a template cannot be edited here.
// Made afresh for every selected template; it shows values and reports the user's edits.
#include <QWidget>

#include <optional>

class CustomTextArea;
class CustomTextFieldWithCheckboxAndButton;
class QLabel;

struct TemplateEditorContent {
    QString name;
    QString content;
    bool showInDropdown = true;
    bool isSynced = false;
    bool canDelete = false;
    // Set when the template is shown but never written; its text then cannot be edited.
    QString readOnlyReason;
};

class TemplateEditorView : public QWidget {
    Q_OBJECT
public:
    explicit TemplateEditorView(const TemplateEditorContent &shown, QWidget *parent = nullptr);

    // Texts changed elsewhere (the file was edited): the caret keeps its place where it can.
    void reloadTexts(const TemplateEditorContent &shown);
    void setSaveError(const std::optional<QString> &message);
    // Leaves the trash button out for the last template and for synced ones.
    void setCanDelete(bool canDelete);

    CustomTextFieldWithCheckboxAndButton *nameRow() const { return m_nameRow; }
    CustomTextArea *contentArea() const { return m_contentArea; }
    QLabel *saveErrorLine() const { return m_saveError; }
    QLabel *readOnlyLine() const { return m_readOnly; }

Q_SIGNALS:
    void nameEdited(const QString &name);
    void contentEdited(const QString &content);
    void showInDropdownToggled(bool showInDropdown);
    void deleteClicked();

private:
    CustomTextFieldWithCheckboxAndButton *m_nameRow;
    CustomTextArea *m_contentArea;
    QLabel *m_saveError;
    QLabel *m_readOnly;
};
