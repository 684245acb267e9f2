#pragma once
// The settings screen of /new_note: the templates folder to sync, a tab strip of the
// regular and synced templates, the editor of the selected one and the add-template
// sheet. Loads each time it is shown; every edit is stored at once.
#include <QScrollArea>

class CustomTabsView;
class CustomTextFieldWithButton;
class FolderChooser;
class SettingsService;
class SettingsWriteNotice;
class SingleButton;
class TemplateEditorView;
class TemplateSyncService;
class TemplatesScreenState;
class TextView;
class QVBoxLayout;

class SimpleObsidianSettingsView : public QScrollArea {
    Q_OBJECT
public:
    SimpleObsidianSettingsView(SettingsService &settings, TemplateSyncService &templateSync,
        FolderChooser &folderChooser, QWidget *parent = nullptr);

    TemplatesScreenState *state() const { return m_state; }
    CustomTextFieldWithButton *folderField() const { return m_folderField; }
    // Says why the typed templates folder holds no templates; hidden while it is a folder or empty.
    TextView *folderProblem() const { return m_folderProblem; }
    // Says that the stored templates could not be read and where they were kept.
    TextView *unreadableNotice() const { return m_unreadableNotice; }
    SettingsWriteNotice *writeNotice() const { return m_writeNotice; }
    QWidget *emptyState() const { return m_emptyState; }
    SingleButton *emptyStateAddButton() const { return m_emptyStateAddButton; }
    CustomTabsView *tabs() const { return m_tabs; }
    SingleButton *addButton() const { return m_addButton; }
    TextView *noSelectionText() const { return m_noSelection; }
    // The editor of the selected template; nullptr while none is shown.
    TemplateEditorView *editor() const { return m_editor; }
    TextView *placeholdersText() const { return m_placeholders; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makeFolderSection();
    QWidget *makeEmptyState();
    void selectTemplatesFolder();
    void openAddTemplateSheet();
    void showTemplates();
    void rebuildEditor();
    void reloadEditorTexts();
    void showSaveError();
    void showFolderProblem();
    void showUnreadableNotice();

    SettingsService &m_settings;
    TemplatesScreenState *m_state;
    FolderChooser &m_folderChooser;
    CustomTextFieldWithButton *m_folderField;
    TextView *m_folderProblem;
    TextView *m_unreadableNotice;
    SettingsWriteNotice *m_writeNotice;
    QWidget *m_emptyState;
    SingleButton *m_emptyStateAddButton;
    QWidget *m_templatesPane;
    CustomTabsView *m_tabs;
    SingleButton *m_addButton;
    TextView *m_noSelection;
    QVBoxLayout *m_editorSlot;
    TextView *m_placeholders;
    TemplateEditorView *m_editor = nullptr;
};
