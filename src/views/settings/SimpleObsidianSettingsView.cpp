/*
 * Builds one scrolling column with a folder section, an empty-state panel, a tab strip with an
 * editor under it and a caption, and keeps them in step with a TemplatesScreenState. User input
 * goes from the controls to that state; it answers with signals, and the handlers here read the
 * new values back from it. showEvent runs the load, so the screen has no templates until it is
 * first shown. The strip and the editor are updated separately: showTemplates refreshes the strip
 * in place, while rebuildEditor replaces the whole editor when the selection changes.
 */
#include "views/settings/SimpleObsidianSettingsView.h"

#include "services/SettingsService.h"
#include "views/controls/CustomTabsView.h"
#include "views/controls/CustomTextFieldWithButton.h"
#include "views/controls/SingleButton.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"
#include "views/settings/AddTemplateSheet.h"
#include "views/settings/FolderChooser.h"
#include "views/settings/FolderPathProblem.h"
#include "views/settings/RoundedPanel.h"
#include "views/settings/SettingsLook.h"
#include "views/settings/SettingsWriteNotice.h"
#include "views/settings/TemplateEditorView.h"
#include "views/settings/TemplatesScreenState.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

struct Texts {
    static QString folderTitle() { return QStringLiteral("Templates Folder to Sync"); }
    static QString folderPlaceholder() { return QStringLiteral("Path to a templates folder (optional)"); }
    static QString browse() { return QStringLiteral("Browse"); }
    static QString folderHelp() { return QStringLiteral("Sync templates from a folder with Mirvale"); }
    static QString chooserPrompt() { return QStringLiteral("Select Templates Folder"); }
    static QString chooserMessage() { return QStringLiteral("Select a folder containing .md template files"); }
    static QString empty() { return QStringLiteral("No templates available. Click above to create one."); }
    static QString noSelection() { return QStringLiteral("No template selected"); }
    static QString placeholders() { return QStringLiteral("Available placeholders: {{title}}, {{content}}, {{date}}"); }
    static QString unreadable()
    {
        return QStringLiteral("The stored templates could not be read, so the built-in ones are shown.");
    }
    // Begins with a space because it is appended directly to unreadable(); %1 takes the settings
    // key of the kept copy.
    static QString keptAs() { return QStringLiteral(" They were kept under %1 in the settings file."); }
};

// Marks the tab of a synced template; a regular one gets no symbol.
const QString syncedSymbol = QStringLiteral("arrow.triangle.2.circlepath");
constexpr int emptyStateMinHeight = 150;

TextView *caption(const QString &text, QWidget *parent)
{
    auto *view = new TextView(text, parent);
    view->setFont(Theme::font(Theme::TextStyle::caption));
    view->setTone(TextView::Tone::secondary);
    return view;
}

// Keeps the order of the list, so a regular template followed by a synced one gives two tabs, the
// second with the symbol. The result is a fresh list that showTemplates compares with the tabs
// already in the strip.
QList<TabItem> tabsOf(const QList<ObsidianTemplate> &templates)
{
    QList<TabItem> tabs;
    for (const ObsidianTemplate &entry : templates) {
        tabs.append(TabItem {entry.id, entry.name, std::nullopt,
            entry.isSynced() ? std::optional<QString>(syncedSymbol) : std::nullopt});
    }
    return tabs;
}

} // namespace

// The services are held by reference, here or in the state, and must outlive the view. The state
// is a child object and is deleted with the view; it has to exist before makeFolderSection(),
// which connects the folder field to it.
SimpleObsidianSettingsView::SimpleObsidianSettingsView(
    SettingsService &settings, TemplateSyncService &templateSync, FolderChooser &folderChooser, QWidget *parent)
    : QScrollArea(parent)
    , m_settings(settings)
    , m_state(new TemplatesScreenState(settings, templateSync, this))
    , m_folderChooser(folderChooser)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Has no parent until setWidget() below hands it to the scroll area, which then owns it.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(
        SettingsLook::defaultPadding, 8, SettingsLook::defaultPadding, SettingsLook::defaultPadding);
    column->setSpacing(20);
    column->addWidget(makeFolderSection());

    auto *templatesSection = new QVBoxLayout;
    templatesSection->setSpacing(8);
    templatesSection->addWidget(makeEmptyState());

    // Groups everything that makes sense only with at least one template, so that showTemplates
    // can hide it in one step.
    m_templatesPane = new QWidget(content);
    auto *pane = new QVBoxLayout(m_templatesPane);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->setSpacing(8);
    auto *tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(0, 0, 0, 8);
    tabRow->setSpacing(8);
    m_tabs = new CustomTabsView(m_templatesPane);
    const QColor primary = Theme::primary(this);
    m_addButton = new SingleButton(QStringLiteral("plus"), 14, primary, Theme::withOpacity(primary, 0.7),
        SingleButtonSize::regular, m_templatesPane);
    tabRow->addWidget(m_tabs, 1);
    tabRow->addWidget(m_addButton, 0, Qt::AlignVCenter);
    pane->addLayout(tabRow);
    m_noSelection = new TextView(Texts::noSelection(), m_templatesPane);
    m_noSelection->setTone(TextView::Tone::secondary);
    pane->addWidget(m_noSelection, 0, Qt::AlignHCenter);
    // An empty layout that holds the editor's place in the pane; rebuildEditor puts each new
    // editor here.
    m_editorSlot = new QVBoxLayout;
    m_editorSlot->setContentsMargins(0, 0, 0, 0);
    pane->addLayout(m_editorSlot);
    templatesSection->addWidget(m_templatesPane);

    // Belongs to the content and not to the pane, so it stays visible when there are no templates.
    m_placeholders = caption(Texts::placeholders(), content);
    templatesSection->addWidget(m_placeholders);
    column->addLayout(templatesSection);
    column->addStretch(1);
    setWidget(content);

    connect(m_tabs, &CustomTabsView::tabSelected, m_state, &TemplatesScreenState::selectTemplate);
    connect(m_addButton, &SingleButton::clicked, this, &SimpleObsidianSettingsView::openAddTemplateSheet);
    // The comparison leaves the field alone when the change came from typing in it. A path from
    // the chooser or from a load differs from the field's text and is written into it.
    connect(m_state, &TemplatesScreenState::templatesFolderPathChanged, this, [this] {
        if (m_folderField->text() != m_state->templatesFolderPath())
            m_folderField->setText(m_state->templatesFolderPath());
        showFolderProblem();
    });
    connect(m_state, &TemplatesScreenState::templatesChanged, this, &SimpleObsidianSettingsView::showTemplates);
    connect(m_state, &TemplatesScreenState::selectionChanged, this, &SimpleObsidianSettingsView::rebuildEditor);
    // Queued: a reload can come from inside the content area's own change signal.
    connect(m_state, &TemplatesScreenState::editingTextsReloaded, this, &SimpleObsidianSettingsView::reloadEditorTexts,
        Qt::QueuedConnection);
    connect(m_state, &TemplatesScreenState::saveErrorChanged, this, &SimpleObsidianSettingsView::showSaveError);
    // Nothing is loaded yet, so this sets the starting look: the empty-state panel visible and the
    // tab pane hidden.
    showTemplates();
}

// Returns a widget without a parent; the caller's layout takes it over. The children made without
// a parent pass to the section as they are added, because its layout is already installed.
QWidget *SimpleObsidianSettingsView::makeFolderSection()
{
    auto *section = new QWidget;
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_folderField = new CustomTextFieldWithButton(Texts::folderTitle(), Texts::folderPlaceholder(), Texts::browse());
    layout->addWidget(m_folderField);
    // The problem line and the notice below it start empty and explicitly hidden. Without hide()
    // they would appear together with their parent and take up space in the layout.
    m_folderProblem = TextView::secondaryCaption(QString());
    m_folderProblem->hide();
    layout->addWidget(m_folderProblem);
    m_unreadableNotice = TextView::secondaryCaption(QString());
    m_unreadableNotice->hide();
    layout->addWidget(m_unreadableNotice);
    // The keys name the folder, template, last-used and synced-preference settings, which are what
    // the state stores through the service. A setting newly stored from this screen needs its key
    // in this list to be covered by the notice.
    m_writeNotice = new SettingsWriteNotice(m_settings,
        {QString::fromLatin1(SettingsService::Keys::templatesFolderPath),
            QString::fromLatin1(SettingsService::Keys::obsidianTemplate),
            QString::fromLatin1(SettingsService::Keys::obsidianTemplates),
            QString::fromLatin1(SettingsService::Keys::lastUsedTemplateId),
            QString::fromLatin1(SettingsService::Keys::syncedTemplatePreferences)});
    layout->addWidget(m_writeNotice);
    TextView *help = caption(Texts::folderHelp(), section);
    help->setContentsMargins(2, 0, 0, 0);
    layout->addWidget(help);
    // There is no confirm step: each reported edit goes to the state, which stores the path and
    // has the synced templates loaded again.
    connect(
        m_folderField, &CustomTextFieldWithButton::textEdited, m_state, &TemplatesScreenState::setTemplatesFolderPath);
    connect(m_folderField, &CustomTextFieldWithButton::buttonClicked, this,
        &SimpleObsidianSettingsView::selectTemplatesFolder);
    return section;
}

QWidget *SimpleObsidianSettingsView::makeEmptyState()
{
    m_emptyState = new RoundedPanel(8, [](const QWidget *) { return Theme::gray(0.1); });
    m_emptyState->setMinimumHeight(emptyStateMinHeight);
    auto *layout = new QVBoxLayout(m_emptyState);
    layout->setSpacing(12);
    // Equal stretches above and below keep the button and its caption in the middle of the panel,
    // whatever its height.
    layout->addStretch(1);
    m_emptyStateAddButton = new SingleButton(QStringLiteral("plus.circle"), 20, Theme::accentAsset(),
        Theme::withOpacity(Theme::accentAsset(), 0.8), SingleButtonSize::large, m_emptyState);
    layout->addWidget(m_emptyStateAddButton, 0, Qt::AlignHCenter);
    layout->addWidget(caption(Texts::empty(), m_emptyState), 0, Qt::AlignHCenter);
    layout->addStretch(1);
    // Opens the same sheet as the button beside the tabs, which is hidden with its pane while the
    // list is empty.
    connect(m_emptyStateAddButton, &SingleButton::clicked, this, &SimpleObsidianSettingsView::openAddTemplateSheet);
    return m_emptyState;
}

// A spontaneous show event comes from the window system, for example when a minimised window is
// restored. It does not load again, so only a show made by the program refreshes the screen.
void SimpleObsidianSettingsView::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    // Each time the screen is shown it reads what may have changed elsewhere.
    if (!event->spontaneous()) {
        // Asked before load(), because loading can store the list again and the unreadable data
        // would then no longer be there to detect.
        const bool unreadable = m_settings.storedTemplatesUnreadable();
        m_state->load();
        if (unreadable)
            showUnreadableNotice();
    }
}

// Judges the path held by the state, not the field's text. An empty result means there is nothing
// to report, and hiding the line gives its space back to the layout.
void SimpleObsidianSettingsView::showFolderProblem()
{
    const QString problem = FolderPathProblem::of(m_state->templatesFolderPath());
    m_folderProblem->setText(problem);
    m_folderProblem->setVisible(!problem.isEmpty());
}

void SimpleObsidianSettingsView::showUnreadableNotice()
{
    // Said for as long as the screen is shown: the load has replaced what could not be read.
    const QString copyKey = m_settings.unreadableTemplatesCopyKey();
    // An empty key means there is no copy to name, so only the first sentence is shown.
    m_unreadableNotice->setText(Texts::unreadable() + (copyKey.isEmpty() ? QString() : Texts::keptAs().arg(copyKey)));
    m_unreadableNotice->setColor(Theme::problemRed(m_unreadableNotice));
    m_unreadableNotice->show();
}

// No value means no folder was chosen, and the old path stays. A chosen folder goes through the
// same setter as typed text, and the handler of templatesFolderPathChanged then puts it into the
// field.
void SimpleObsidianSettingsView::selectTemplatesFolder()
{
    const std::optional<QString> folder
        = m_folderChooser.chooseFolder(this, FolderChooserRequest {Texts::chooserMessage(), Texts::chooserPrompt()});
    if (folder)
        m_state->setTemplatesFolderPath(*folder);
}

// open() returns at once, so the result is handled when the sheet is accepted. Deletion on close
// is deferred to the event loop, which keeps the sheet alive while newTemplate() is read. With
// this view as the context, the connection ends if the view is deleted first.
void SimpleObsidianSettingsView::openAddTemplateSheet()
{
    auto *sheet = new AddTemplateSheet(window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &QDialog::accepted, this, [this, sheet] { m_state->addTemplate(sheet->newTemplate()); });
    sheet->open();
}

// Can be called at any time and as often as needed, since it sets everything from the state's
// current values. It runs for each templatesChanged signal and at the end of rebuildEditor.
void SimpleObsidianSettingsView::showTemplates()
{
    const bool empty = m_state->templates().isEmpty();
    m_emptyState->setVisible(empty);
    m_templatesPane->setVisible(!empty);
    // Rebuilding the strip deletes its buttons, so it happens only when a tab changed,
    // never for a click on a tab.
    const QList<TabItem> tabs = tabsOf(m_state->templates());
    if (tabs != m_tabs->tabs())
        m_tabs->setTabs(tabs);
    // Set after the tabs, so that the id of a newly added template finds its tab in the strip.
    m_tabs->setSelectedTabId(m_state->selectedTemplateId());
    m_noSelection->setVisible(!m_state->shownTemplate());
    // The right to delete can change while the selection stays: when a second template disappears
    // and leaves one, the shown one may no longer be deleted.
    if (m_editor)
        m_editor->setCanDelete(m_state->canDeleteShownTemplate());
}

void SimpleObsidianSettingsView::rebuildEditor()
{
    // A new selection gets fresh controls; the old editor may be inside its own signal.
    if (m_editor) {
        // Hidden at once because deleteLater() waits for the event loop, and until then the old
        // and the new editor would both be visible in the pane.
        m_editor->hide();
        m_editor->deleteLater();
        // Cleared so that showSaveError and reloadEditorTexts cannot reach an editor that is
        // waiting to be deleted.
        m_editor = nullptr;
    }
    if (const ObsidianTemplate *shown = m_state->shownTemplate()) {
        m_editor = new TemplateEditorView(
            TemplateEditorContent {m_state->editingTemplateName(), m_state->editingTemplateContent(),
                shown->showInDropdown, shown->isSynced(), m_state->canDeleteShownTemplate(), m_state->readOnlyReason()},
            m_templatesPane);
        m_editorSlot->addWidget(m_editor);
        // A child made after its parent became visible starts out hidden, so it is shown
        // explicitly.
        m_editor->show();
        // The edits go straight to the state. Each connection ends with its editor, so replacing
        // the editor leaves no stale ones behind.
        connect(m_editor, &TemplateEditorView::nameEdited, m_state, &TemplatesScreenState::editName);
        connect(m_editor, &TemplateEditorView::contentEdited, m_state, &TemplatesScreenState::editContent);
        connect(
            m_editor, &TemplateEditorView::showInDropdownToggled, m_state, &TemplatesScreenState::setShowInDropdown);
        connect(m_editor, &TemplateEditorView::deleteClicked, m_state, &TemplatesScreenState::deleteShownTemplate);
        // A new editor starts without an error line, but the state may still hold a failed save
        // for this template from an earlier selection.
        showSaveError();
    }
    // A click on a tab changes the selection without necessarily changing the list, so the
    // selected tab and the no-selection text are refreshed here.
    showTemplates();
}

// Runs later than the signal that asked for it, so the editor or the template may be gone by then;
// both are checked. The texts are read from the state now, which gives the newest ones even if
// several reloads were queued.
void SimpleObsidianSettingsView::reloadEditorTexts()
{
    const ObsidianTemplate *shown = m_state->shownTemplate();
    if (!m_editor || !shown)
        return;
    m_editor->reloadTexts(TemplateEditorContent {m_state->editingTemplateName(), m_state->editingTemplateContent(),
        shown->showInDropdown, shown->isSynced(), m_state->canDeleteShownTemplate(), m_state->readOnlyReason()});
}

// The state gives no error when the failed save belongs to another template, and the editor then
// hides its line.
void SimpleObsidianSettingsView::showSaveError()
{
    if (m_editor)
        m_editor->setSaveError(m_state->saveError());
}
