/*
 * Puts a fixed-width sidebar beside a detail pane and keeps one screen in that pane, the one for
 * m_selectedItem. A click on a row goes through setSelectedItem to showScreen, which marks the
 * matching row, deletes the old screen and has createScreen make the next. The sidebar must be
 * built first, because showScreen walks the rows that buildSidebar collected. The toast overlay is
 * in no layout; resizeEvent places it by hand.
 */
#include "views/settings/SimpleSettingsView.h"

#include "views/command/toast/ToastContainerView.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"
#include "views/settings/GlobalHotkeySettingsView.h"
#include "views/settings/ObsidianVaultSettingsView.h"
#include "views/settings/OtherSettingsView.h"
#include "views/settings/RecentNotesSettingsView.h"
#include "views/settings/RoundedPanel.h"
#include "views/settings/SearchNotesSettingsView.h"
#include "views/settings/SettingsSidebarRow.h"
#include "views/settings/SimpleObsidianSettingsView.h"
#include "views/settings/UpdateSettingsView.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString id(const char *itemId)
{
    return QString::fromLatin1(itemId);
}

// spaceAbove adds to the gap the outer layout leaves. GENERAL has a content margin of 4 and 20 of
// its own, COMMANDS a section spacing of 16 and 8 of its own, so both stand 24 below what comes
// before them.
TextView *sectionTitle(const char *text, int spaceAbove)
{
    auto *title = new TextView(QString::fromLatin1(text));
    title->setFont(Theme::font(Theme::TextStyle::caption, QFont::Medium));
    title->setTone(TextView::Tone::secondary);
    // The rows are inset 8 from the sidebar's edges, the titles 16.
    title->setContentsMargins(8, spaceAbove, 8, 4);
    return title;
}

// The side margin of 8 applies to rows and titles alike; a title adds 8 of its own to reach 16.
// The layout has no parent until the caller adds it to another one.
QVBoxLayout *sectionLayout()
{
    auto *section = new QVBoxLayout;
    section->setContentsMargins(8, 0, 8, 0);
    section->setSpacing(4);
    return section;
}

} // namespace

// Members are initialised in the order of their declaration, and buildSidebar() appends to m_rows.
// m_rows must therefore stay declared before m_sidebar, or rows would be added to a list that is
// not constructed yet.
SimpleSettingsView::SimpleSettingsView(
    const SettingsWindowServices &services, const QString &initialSelectedItem, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_selectedItem(initialSelectedItem)
    , m_sidebar(buildSidebar())
    , m_detailPane(new QWidget)
    , m_toastContainer(new ToastContainerView(services.toasts, this))
{
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(m_sidebar);
    root->addWidget(m_detailPane, 1);
    auto *detailLayout = new QVBoxLayout(m_detailPane);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    // Called directly, since setSelectedItem() would return early for the id that is already set.
    // The pane's layout has to be in place by now to receive the screen.
    showScreen();
    // The sidebar and the pane became children after the overlay did and would otherwise cover it.
    m_toastContainer->raise();
}

void SimpleSettingsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Over the detail pane only, so that the sidebar stays in reach.
    m_toastContainer->setGeometry(sidebarWidth, 0, width() - sidebarWidth, height());
}

QWidget *SimpleSettingsView::buildSidebar()
{
    auto *sidebar = new RoundedPanel(0, [](const QWidget *panel) { return Theme::controlBackground(panel); });
    sidebar->setFixedWidth(sidebarWidth);
    auto *sidebarLayout = new QVBoxLayout(sidebar);
    sidebarLayout->setContentsMargins(0, 0, 0, 0);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Left unpainted so that the panel's own colour shows behind the rows.
    scroll->viewport()->setAutoFillBackground(false);
    sidebarLayout->addWidget(scroll);

    auto *content = new QWidget;
    auto *sections = new QVBoxLayout(content);
    sections->setContentsMargins(0, 4, 0, 0);
    sections->setSpacing(16);

    QVBoxLayout *general = sectionLayout();
    general->addWidget(sectionTitle(Texts::general, 20));
    m_rows << new SettingsSidebarRow(
        id(ItemIds::globalHotkey), QStringLiteral("command.circle.fill"), QString::fromLatin1(Texts::globalHotkey));
    m_rows << new SettingsSidebarRow(
        id(ItemIds::obsidianVault), QStringLiteral("folder.circle.fill"), QString::fromLatin1(Texts::obsidianVault));
    m_rows << new SettingsSidebarRow(
        id(ItemIds::softwareUpdates), QStringLiteral("arrow.down.circle.fill"), QString::fromLatin1(Texts::updates));
    m_rows << new SettingsSidebarRow(
        id(ItemIds::other), QStringLiteral("gearshape.circle.fill"), QString::fromLatin1(Texts::other));
    // At this point m_rows holds only the general rows. The command rows are appended further
    // down, so this loop has to stay before them.
    for (SettingsSidebarRow *row : std::as_const(m_rows))
        general->addWidget(row);
    sections->addLayout(general);

    QVBoxLayout *commands = sectionLayout();
    commands->addWidget(sectionTitle(Texts::commands, 8));
    // A new case in allCases() gets its row here by itself, but it also needs a branch in
    // createScreen; without one it would open the hotkey screen.
    for (const Command command : Command::allCases()) {
        auto *row = new SettingsSidebarRow(command);
        m_rows << row;
        commands->addWidget(row);
    }
    sections->addLayout(commands);
    sections->addStretch(1);

    // Covers the rows of both sections. The id is read at the time of the click.
    for (SettingsSidebarRow *row : std::as_const(m_rows))
        connect(row, &SettingsSidebarRow::clicked, this, [this, row] { setSelectedItem(row->itemId()); });
    scroll->setWidget(content);
    // setWidget() fills the content with the window's colour; the sidebar's shows through.
    content->setAutoFillBackground(false);
    return sidebar;
}

// Choosing the selected entry again keeps its screen with whatever state it has.
void SimpleSettingsView::setSelectedItem(const QString &itemId)
{
    if (itemId == m_selectedItem)
        return;
    m_selectedItem = itemId;
    showScreen();
}

void SimpleSettingsView::showScreen()
{
    for (SettingsSidebarRow *row : std::as_const(m_rows))
        row->setSelected(row->itemId() == m_selectedItem);
    // The screen left behind goes with its state; coming back builds it again.
    delete m_detailScreen;
    // On the first call the pointer is null and the delete above does nothing. Later, deleting the
    // old screen also removes it from the pane's layout, so the new one has the pane to itself.
    m_detailScreen = createScreen(m_selectedItem);
    m_detailPane->layout()->addWidget(m_detailScreen);
    // At once, so that the screen loads its values now rather than at the next layout pass.
    if (m_detailPane->isVisible())
        m_detailScreen->show();
}

// The screen is returned without a parent and passes to the pane when showScreen adds it to the
// layout. The hotkey screen is the final return, which serves its own id as well as those without
// a branch.
QWidget *SimpleSettingsView::createScreen(const QString &itemId)
{
    if (itemId == id(ItemIds::obsidianVault))
        return new ObsidianVaultSettingsView(m_services.settings, m_services.tagIndex, m_services.folderChooser);
    if (itemId == id(ItemIds::softwareUpdates))
        return new UpdateSettingsView(m_services.updates);
    if (itemId == id(ItemIds::other))
        return new OtherSettingsView(m_services.launchAtLogin);
    // Commands are matched by raw value, so a command's row has to give that value as its itemId()
    // to reach its screen.
    if (itemId == Command(Command::newNote).rawValue())
        return new SimpleObsidianSettingsView(m_services.settings, m_services.templateSync, m_services.folderChooser);
    if (itemId == Command(Command::searchNotes).rawValue())
        return new SearchNotesSettingsView;
    if (itemId == Command(Command::recentNotes).rawValue())
        return new RecentNotesSettingsView(m_services.settings);
    return new GlobalHotkeySettingsView(m_services.hotkeys, m_services.settings, m_services.notifications);
}
