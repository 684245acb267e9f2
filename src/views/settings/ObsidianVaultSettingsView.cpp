/*
 * Keeps the vault path in the settings, starts index builds over it and mirrors the state of the
 * index service. Typing, browsing and the first showing all go through setObsidianFolderPath(),
 * which stores the text and decides whether a build starts at once, waits for m_settleTimer or
 * does not happen; rebuild() skips that decision. Both end in buildIfFolder(), the last check
 * before the service. The service's signals lead back to refreshIndexSection(), which rereads the
 * current values, so the order of the signals does not matter.
 */
#include "views/settings/ObsidianVaultSettingsView.h"

#include "index/TagIndexService.h"
#include "services/SettingsService.h"
#include "views/command/status/ActivitySpinner.h"
#include "views/command/status/IndexStatusBadge.h"
#include "views/command/status/IndexStatusView.h"
#include "views/command/status/RelativeDateTimeFormatter.h"
#include "views/controls/CustomTextFieldWithButton.h"
#include "views/controls/FieldLineEdit.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"
#include "views/settings/BorderlessButton.h"
#include "views/settings/FolderChooser.h"
#include "views/settings/FolderPathProblem.h"
#include "views/settings/SettingsWriteNotice.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int dividerPadding = 8;

// A hairline across the card with room above and below.
class Divider : public QWidget {
public:
    // 2 * 8 + 1 = 17 pixels: the line is painted at y = 8, with 8 free pixels above and 8 below.
    Divider() { setFixedHeight(2 * dividerPadding + 1); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, dividerPadding, width(), 1), Theme::withOpacity(Theme::primary(this), 0.1));
    }
};

QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

} // namespace

ObsidianVaultSettingsView::ObsidianVaultSettingsView(
    SettingsService &settings, TagIndexService &tagIndex, FolderChooser &folderChooser, QWidget *parent)
    : SettingsCardScreen(text(Texts::title), parent)
    , m_settings(settings)
    , m_tagIndex(tagIndex)
    , m_folderChooser(folderChooser)
    , m_badge(new IndexStatusBadge(tagIndex))
    , m_field(new CustomTextFieldWithButton(text(Texts::fieldTitle), text(Texts::placeholder), text(Texts::browse)))
    , m_folderProblem(TextView::secondaryCaption(QString()))
    , m_writeNotice(new SettingsWriteNotice(settings, {QString::fromLatin1(SettingsService::Keys::obsidianFolderPath)}))
    , m_divider(new Divider)
    , m_indexBlock(new QWidget)
    , m_spinner(new ActivitySpinner(IndexStatusView::spinnerDiameter, IndexStatusView::spinnerScale))
    , m_indexLine(TextView::secondaryCaption(QString()))
    , m_rebuild(new BorderlessButton(QStringLiteral("arrow.clockwise"), text(Texts::rebuild)))
{
    headerRow()->addWidget(m_badge);

    auto *folderBlock = new QVBoxLayout;
    folderBlock->setSpacing(12);
    folderBlock->addWidget(m_field);
    folderBlock->addWidget(m_folderProblem);
    folderBlock->addWidget(m_writeNotice);
    folderBlock->addWidget(TextView::secondaryCaption(text(Texts::help)));
    cardStack()->addLayout(folderBlock);
    cardStack()->addWidget(m_divider);
    cardStack()->addWidget(m_indexBlock);
    // A box layout leaves out hidden widgets, so the empty caption takes up neither a row nor its
    // spacing until showFolderProblem() has something to say.
    m_folderProblem->hide();

    auto *indexLayout = new QVBoxLayout(m_indexBlock);
    indexLayout->setContentsMargins(0, 0, 0, 0);
    indexLayout->setSpacing(12);
    auto *heading = new TextView(text(Texts::searchIndex));
    heading->setFont(Theme::font(Theme::TextStyle::subheadline, QFont::Medium));
    indexLayout->addWidget(heading);
    auto *statusRow = new QHBoxLayout;
    statusRow->setSpacing(8);
    statusRow->addWidget(m_spinner, 0, Qt::AlignVCenter);
    statusRow->addWidget(m_indexLine, 1, Qt::AlignVCenter);
    m_rebuild->setFont(Theme::font(Theme::TextStyle::caption));
    statusRow->addWidget(m_rebuild, 0, Qt::AlignVCenter);
    indexLayout->addLayout(statusRow);

    m_settleTimer.setSingleShot(true);
    m_settleTimer.setInterval(typedPathBuildDelay);
    // The problem line is brought up to date for every settled text, the build only if
    // setObsidianFolderPath() asked for one. The exchange clears the request as it is read, so it
    // is served once.
    connect(&m_settleTimer, &QTimer::timeout, this, [this] {
        showFolderProblem(m_obsidianFolderPath);
        if (std::exchange(m_buildWhenSettled, false))
            buildIfFolder(m_obsidianFolderPath);
    });
    connect(m_field, &CustomTextFieldWithButton::textEdited, this,
        [this](const QString &path) { setObsidianFolderPath(path, false); });
    // Once editing ends the field shows what is stored ("~/Notes" as the folder it stands for).
    connect(m_field->input(), &FieldLineEdit::editingFinished, this, [this] {
        const QString stored = m_settings.obsidianFolderPath().value_or(QString());
        if (stored == m_obsidianFolderPath)
            return;
        // Set directly and not through setObsidianFolderPath(), which would store the path again
        // and restart the wait. A build that is still waiting keeps its timer and then reads this
        // stored form.
        m_obsidianFolderPath = stored;
        m_field->setText(stored);
        refreshIndexSection();
    });
    connect(m_field, &CustomTextFieldWithButton::buttonClicked, this, &ObsidianVaultSettingsView::selectObsidianFolder);
    connect(m_rebuild, &BorderlessButton::clicked, this, &ObsidianVaultSettingsView::rebuild);

    connect(&m_tagIndex, &TagIndexService::isIndexingChanged, this, &ObsidianVaultSettingsView::refreshIndexSection);
    connect(
        &m_tagIndex, &TagIndexService::indexedFileCountChanged, this, &ObsidianVaultSettingsView::refreshIndexSection);
    connect(
        &m_tagIndex, &TagIndexService::totalFileCountChanged, this, &ObsidianVaultSettingsView::refreshIndexSection);
    connect(
        &m_tagIndex, &TagIndexService::lastIndexUpdateChanged, this, &ObsidianVaultSettingsView::refreshIndexSection);
    connect(&m_tagIndex, &TagIndexService::indexStatusChanged, this, &ObsidianVaultSettingsView::refreshIndexSection);
    // The first fill: the path is still empty here, so the index block stays hidden until
    // showEvent() loads the stored folder.
    refreshIndexSection();
}

// The field ends its editing as it goes, after this part of the screen is gone.
ObsidianVaultSettingsView::~ObsidianVaultSettingsView()
{
    // Child widgets are deleted in the QWidget destructor, when m_obsidianFolderPath is already
    // destroyed but connections to this object still exist. Without the disconnect, a late
    // editingFinished would run the lambda on dead members.
    disconnect(m_field->input(), nullptr, this, nullptr);
}

void ObsidianVaultSettingsView::showEvent(QShowEvent *event)
{
    SettingsCardScreen::showEvent(event);
    // The settings are read at the first showing only; later show events keep the text in the
    // field.
    if (std::exchange(m_loaded, true))
        return;
    // From "" to the stored folder: stored again, and no build, since nothing was shown before.
    setObsidianFolderPath(m_settings.obsidianFolderPath().value_or(QString()), true);
}

void ObsidianVaultSettingsView::setObsidianFolderPath(const QString &path, bool buildAtOnce)
{
    // The old text has to be taken before it is overwritten, because the build rule compares both.
    // For a path typed into an empty field, "" to "/" asks for no build but "/" to "/h" does; a
    // whole path pasted into an empty field is stored without one.
    const QString previous = std::exchange(m_obsidianFolderPath, path);
    m_field->setText(path);
    m_settings.setObsidianFolderPath(path);
    // Setting a folder where none was shown, clearing the field or keeping the text builds
    // nothing; a newer text replaces a build that was waiting for the text to settle.
    const bool build = !previous.isEmpty() && !path.isEmpty() && previous != path;
    m_settleTimer.stop();
    m_buildWhenSettled = false;
    // An empty path has nothing to settle, so even when typed it is handled at once and removes
    // the problem line.
    if (buildAtOnce || path.isEmpty()) {
        showFolderProblem(path);
        if (build)
            buildIfFolder(path);
    } else {
        // The line would speak of the text before this keystroke until the text settles.
        showFolderProblem(QString());
        m_buildWhenSettled = build;
        // start() on a running timer begins the full delay again: keystrokes at 0, 300 and 900 ms
        // lead to one timeout, at 1700 ms.
        m_settleTimer.start();
    }
    // Needed even when no build starts, since whether the path is empty decides if the index block
    // is shown.
    refreshIndexSection();
}

void ObsidianVaultSettingsView::selectObsidianFolder()
{
    FolderChooserRequest request;
    request.prompt = text(Texts::chooserPrompt);
    // Without a chosen folder, the text, the stored path and the index stay as they were. A chosen
    // one is still subject to the build rule, so picking the folder already shown starts no build.
    const std::optional<QString> folder = m_folderChooser.chooseFolder(window(), request);
    if (!folder)
        return;
    setObsidianFolderPath(*folder, true);
}

void ObsidianVaultSettingsView::rebuild()
{
    // This build replaces one that is waiting; otherwise the timer would start another for the
    // same folder shortly after. With the timer stopped, the problem line has to be updated here.
    m_settleTimer.stop();
    m_buildWhenSettled = false;
    showFolderProblem(m_obsidianFolderPath);
    buildIfFolder(m_obsidianFolderPath, IndexBuildJob::Rows::rewriteAll);
}

void ObsidianVaultSettingsView::buildIfFolder(const QString &path, IndexBuildJob::Rows rows)
{
    const QString folderPath = SettingsService::expandedHome(path);
    const QFileInfo folder(folderPath);
    // A relative path would be looked up from the working directory of the process and could match
    // a folder by chance, so it is refused. A missing folder or a plain file starts nothing and
    // changes nothing.
    if (folder.isAbsolute() && folder.isDir())
        m_tagIndex.buildIndex(folderPath, rows);
}

void ObsidianVaultSettingsView::showFolderProblem(const QString &path)
{
    const QString problem = FolderPathProblem::of(path);
    m_folderProblem->setText(problem);
    m_folderProblem->setVisible(!problem.isEmpty());
}

void ObsidianVaultSettingsView::refreshIndexSection()
{
    const bool shown = !m_obsidianFolderPath.isEmpty();
    m_divider->setVisible(shown);
    m_indexBlock->setVisible(shown);
    const bool indexing = m_tagIndex.isIndexing();
    m_spinner->setVisible(indexing);
    // The counts are used only during a build, for example "Indexing 3 of 40 files..."; otherwise
    // the line comes from the status.
    m_indexLine->setText(indexing
            ? text(Texts::indexing).arg(m_tagIndex.indexedFileCount()).arg(m_tagIndex.totalFileCount())
            : indexStatusText());
    // Blocks only the button: a typed or chosen folder can still reach buildIndex() while indexing
    // runs.
    m_rebuild->setEnabled(!indexing);
}

QString ObsidianVaultSettingsView::indexStatusText() const
{
    const IndexStatus status = m_tagIndex.indexStatus();
    switch (status.kind()) {
    case IndexStatus::Kind::notStarted:
        return text(Texts::notBuilt);
    // No text for these two, because refreshIndexSection() shows the progress counts while the
    // service is indexing. If the status says so but isIndexing() is false, the line is blank.
    case IndexStatus::Kind::building:
    case IndexStatus::Kind::updating:
        return {};
    case IndexStatus::Kind::ready: {
        // A message from the service takes precedence over the date, and without a valid date the
        // plain "Index is ready" is left.
        if (!status.message().isEmpty())
            return status.message();
        const QDateTime lastUpdate = m_tagIndex.lastIndexUpdate();
        if (!lastUpdate.isValid())
            return text(Texts::ready);
        return text(Texts::lastUpdated)
            + RelativeDateTimeFormatter::abbreviated(lastUpdate, QDateTime::currentDateTime());
    }
    case IndexStatus::Kind::error:
        return text(Texts::error) + status.message();
    }
    return {};
}
