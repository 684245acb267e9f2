#include "views/command/window/FloatingWindowView.h"

#include "index/TagIndexService.h"
#include "services/CommandService.h"
#include "services/CommandTemplateState.h"
#include "services/NotificationHub.h"
#include "services/ObsidianService.h"
#include "views/command/dropdown/FloatingDropdown.h"
#include "views/command/editor/CustomTextEditor.h"
#include "views/command/results/SearchResultsNavigator.h"
#include "views/command/results/SearchResultsView.h"
#include "views/command/status/EdgeFadeTransition.h"
#include "views/command/status/IndexStatusView.h"
#include "views/command/toast/ToastContainerView.h"
#include "views/command/window/CardShadow.h"
#include "views/command/window/CommandCard.h"
#include "views/command/window/CommandShortcutsRow.h"
#include "views/command/window/SpringPulse.h"
#include "views/command/window/WindowDragMover.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int editorPadding = 12;
constexpr int stripPadding = 12;
} // namespace

FloatingWindowView::FloatingWindowView(QWidget *parent)
    : FloatingWindowView(FloatingWindowServices::shared(), parent)
{
}

FloatingWindowView::FloatingWindowView(const FloatingWindowServices &services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_state(new CommandTemplateState(services.settings, services.templateSync, services.commandService,
          services.vault, services.tagIndex, services.notifications, this))
    , m_navigator(new SearchResultsNavigator(services.notifications, this))
    , m_stack(new QWidget(this))
{
    buildCard();
    // Over the whole card; only the banner takes the pointer (its close button must not hand
    // the click on to the chip beneath), everything else goes through to the card.
    m_toastContainer = new ToastContainerView(m_services.toasts, m_stack);
    m_pulse = new SpringPulse(m_stack);
    // Where the window is cut to the card, the cut follows the pulse.
    connect(m_pulse, &SpringPulse::scaleChanged, this, &FloatingWindowView::shapeChanged);
    // The card's own background moves the window; the clear area beside it does not.
    new WindowDragMover(this, [this](const QPoint &position) { return m_stack->geometry().contains(position); });
    connectState();
    connectEditor();
    connect(
        &m_services.notifications, &NotificationHub::insertCommand, this, &FloatingWindowView::handleCommandShortcut);
    connect(&m_services.commandService, &CommandService::searchResultsArrived, this,
        [this](const QList<NoteSearchResult> &results) { m_navigator->showResults(results, m_state->text()); });
    connect(m_navigator, &SearchResultsNavigator::changed, this, &FloatingWindowView::refreshResults);
    connect(m_navigator, &SearchResultsNavigator::editorFocusRequested, this, [this] { setFocused(true); });
    connect(
        &m_services.tagIndex, &TagIndexService::isIndexingChanged, m_stripTransition, &EdgeFadeTransition::setShown);
    // The editor gives room to the strip and takes it back, and the dropdown over it follows.
    connect(m_stripTransition, &EdgeFadeTransition::visibilityChanged, this, &FloatingWindowView::refreshLayout);
    refreshDropdown();
    refreshLayout();
}

FloatingWindowView::~FloatingWindowView() = default;

void FloatingWindowView::buildCard()
{
    m_card = new CommandCard(m_stack);

    m_editorArea = new QWidget;
    auto *editorLayout = new QVBoxLayout(m_editorArea);
    editorLayout->setContentsMargins(editorPadding, editorPadding, editorPadding, editorPadding);
    m_editor = new CustomTextEditor;
    editorLayout->addWidget(m_editor);

    m_shortcutsRow = new CommandShortcutsRow;
    connect(m_shortcutsRow, &CommandShortcutsRow::commandSelected, this, &FloatingWindowView::handleCommandShortcut);
    connect(m_shortcutsRow, &CommandShortcutsRow::createNote, this, &FloatingWindowView::handleCommandEnter);

    m_resultsView = new SearchResultsView(m_services.notifications);
    m_resultsView->hide();

    m_indexStrip = new QWidget;
    auto *stripLayout = new QVBoxLayout(m_indexStrip);
    stripLayout->setContentsMargins(stripPadding, 0, stripPadding, stripPadding);
    m_indexStatus = new IndexStatusView(m_services.tagIndex, IndexStatusView::Placement::byHost);
    stripLayout->addWidget(m_indexStatus);

    auto *layout = new QVBoxLayout(m_card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_editorArea, 1);
    layout->addWidget(m_shortcutsRow);
    layout->addWidget(m_resultsView);
    layout->addWidget(m_indexStrip);
    m_stripTransition
        = new EdgeFadeTransition(m_indexStrip, EdgeFadeTransition::Edge::bottom, m_services.tagIndex.isIndexing());

    // Over the editor, from its top-left corner; it lets clicks beside its box through.
    m_dropdown = new FloatingDropdown(m_services.notifications, m_card);
    m_dropdown->hide();
    connect(m_dropdown, &FloatingDropdown::itemSelected, m_state, &CommandTemplateState::selectItem);
}

void FloatingWindowView::connectState()
{
    // The state rewrites the line and raises the force flag; the editor takes the text at once
    // (before the next key arrives) and the flag is lowered again.
    connect(m_state, &CommandTemplateState::forceTextUpdateChanged, this, [this] {
        if (m_state->forceTextUpdate())
            syncEditorText();
    });
    connect(m_state, &CommandTemplateState::textChanged, this, [this] {
        m_shortcutsRow->setCurrentText(m_state->text());
        if (!m_state->forceTextUpdate())
            m_editor->pushText(m_state->text(), false);
    });
    for (auto signal : {&CommandTemplateState::showDropdownChanged, &CommandTemplateState::dropdownItemsChanged,
             &CommandTemplateState::selectedItemChanged, &CommandTemplateState::dropdownTypeChanged})
        connect(m_state, signal, this, &FloatingWindowView::refreshDropdown);
    connect(m_state, &CommandTemplateState::showDropdownChanged, this, &FloatingWindowView::dropdownOpenedOrClosed);
}

void FloatingWindowView::dropdownOpenedOrClosed()
{
    Q_EMIT shapeChanged();
    // However it opened, by an edit or by a click on a token, an open list takes the arrows
    // and Return from the results list, whose highlight would only mislead.
    if (!m_state->showDropdown())
        return;
    m_navigator->leaveList();
    setFocused(true);
}

void FloatingWindowView::syncEditorText()
{
    m_editor->pushText(m_state->text(), true);
    m_state->setForceTextUpdate(false);
}

void FloatingWindowView::connectEditor()
{
    m_editor->setArrowKeyHandler([this](ArrowDirection direction) { return onArrowKey(direction); });
    m_editor->setEnterKeyHandler([this] { return onEnterKey(); });
    m_editor->setTabKeyHandler([this] {
        handleTabKey();
        return true;
    });
    m_editor->setTemplateNamesProvider([this] { return m_state->visibleTemplateNames(); });
    m_editor->setFolderNamesProvider([this] { return m_state->vaultFolders(); });
    connect(m_editor, &CustomTextEditor::textChangedByUser, this, [this](const QString &text) {
        m_state->setText(text);
        onTextChange();
    });
    connect(m_editor, &CustomTextEditor::commandEnter, this, &FloatingWindowView::handleCommandEnter);
    connect(m_editor, &RoundedBackgroundTextView::commandClicked, m_state, &CommandTemplateState::handleCommandClick);
    connect(m_editor, &RoundedBackgroundTextView::templateClicked, m_state, &CommandTemplateState::handleTemplateClick);
    connect(m_editor, &RoundedBackgroundTextView::hashtagClicked, m_state, &CommandTemplateState::handleHashtagClick);
    connect(m_resultsView, &SearchResultsView::resultTapped, this, &FloatingWindowView::openResult);
}

int FloatingWindowView::dynamicHeight() const
{
    const int base = m_state->showDropdown() ? cardHeightWithDropdown : cardHeight;
    return base + (m_navigator->showSearchResults() ? resultsExtraHeight : 0);
}

QList<NoteSearchResult> FloatingWindowView::searchResults() const
{
    return m_navigator->searchResults();
}

bool FloatingWindowView::showSearchResults() const
{
    return m_navigator->showSearchResults();
}

int FloatingWindowView::selectedSearchResultIndex() const
{
    return m_navigator->selectedSearchResultIndex();
}

bool FloatingWindowView::searchResultsHaveFocus() const
{
    return m_navigator->searchResultsHaveFocus();
}

qreal FloatingWindowView::springScale() const
{
    return m_pulse->targetScale();
}

QSize FloatingWindowView::sizeHint() const
{
    return {CommandCard::width + 2 * horizontalPadding, dynamicHeight() + 2 * verticalPadding};
}

void FloatingWindowView::handleCommandEnter()
{
    m_pulse->animateTo(pulseScale);
    QTimer::singleShot(pulseMs, this, [this] { m_pulse->animateTo(1.0); });
    // One command at a time: a further Ctrl+Return while it runs only pulses.
    if (m_state->isCommandRunning())
        return;
    QPointer<FloatingWindowView> self(this);
    m_state->executeCommand()
        .then(this,
            [self](bool succeeded) {
                if (self)
                    self->flash(succeeded);
            })
        .onFailed(this, [self] {
            if (self)
                self->flash(false);
        });
}

void FloatingWindowView::flash(bool succeeded)
{
    if (succeeded) {
        m_card->setAccentBorder(true);
        m_card->setAccentBackground(true);
        QTimer::singleShot(flashMs, this, [this] {
            m_card->setAccentBorder(false);
            m_card->setAccentBackground(false);
        });
    } else {
        m_card->setErrorBorder(true);
        m_card->setErrorBackground(true);
        QTimer::singleShot(flashMs, this, [this] {
            m_card->setErrorBorder(false);
            m_card->setErrorBackground(false);
        });
    }
}

bool FloatingWindowView::onEnterKey()
{
    if (!m_state->showDropdown() && m_navigator->selectedResult()) {
        openSelectedSearchResult();
        return true;
    }
    return m_state->handleEnterKey();
}

bool FloatingWindowView::onArrowKey(ArrowDirection direction)
{
    if (!m_state->showDropdown() && m_navigator->searchResultsHaveFocus())
        return handleSearchResultArrowKey(direction);
    return m_state->handleArrowKey(direction);
}

bool FloatingWindowView::handleSearchResultArrowKey(ArrowDirection direction)
{
    return m_navigator->moveSelection(direction);
}

void FloatingWindowView::handleTabKey()
{
    // While a dropdown is open the keyboard stays with it.
    if (!m_state->showDropdown() && m_navigator->enterList())
        m_isFocused = false;
}

void FloatingWindowView::handleCommandShortcut(Command command)
{
    m_state->insertCommand(command);
    setFocused(true);
}

void FloatingWindowView::openSelectedSearchResult()
{
    if (const std::optional<NoteSearchResult> result = m_navigator->selectedResult())
        openResult(*result);
}

void FloatingWindowView::openResult(const NoteSearchResult &result)
{
    m_services.vault.openNoteInObsidian(result);
    // Hidden in a later turn, never inside the key or click that opened the note.
    QTimer::singleShot(0, this, &FloatingWindowView::hideRequested);
}

void FloatingWindowView::onTextChange()
{
    m_state->handleTextChange();
    m_navigator->followLine(m_state->text());
}

void FloatingWindowView::refreshResults()
{
    m_resultsView->setSearchResults(m_navigator->searchResults());
    // No row is highlighted while the editor has the keyboard.
    m_resultsView->setSelectedIndex(
        m_navigator->searchResultsHaveFocus() ? m_navigator->selectedSearchResultIndex() : -1);
    m_resultsView->setVisible(m_navigator->showSearchResults());
    refreshLayout();
}

void FloatingWindowView::refreshDropdown()
{
    m_dropdown->setItems(m_state->dropdownItems(), m_state->dropdownType());
    m_dropdown->setSelectedItem(m_state->selectedItem());
    refreshLayout();
    // Placed before it shows, so that it opens with its list fitted and its selection in view.
    m_dropdown->setVisible(m_state->showDropdown());
}

void FloatingWindowView::setFocused(bool focused)
{
    m_isFocused = focused;
    // The editor only ever takes the keyboard; it never gives it up by itself.
    if (focused)
        m_editor->setFocus(Qt::OtherFocusReason);
}

void FloatingWindowView::refreshLayout()
{
    const QSize card(CommandCard::width, dynamicHeight());
    const QRect area
        = rect().marginsRemoved(QMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding));
    // The card is centred in the window, as the content of a larger window is.
    QRect stack(QPoint(), card);
    stack.moveCenter(area.center());
    m_stack->setGeometry(stack);
    m_card->setGeometry(m_stack->rect());
    m_toastContainer->setGeometry(m_stack->rect());
    m_toastContainer->raise();
    updateGeometry();
    placeDropdown();
    if (m_shadowShown)
        update();
    Q_EMIT shapeChanged();
}

QRegion FloatingWindowView::cardRegion() const
{
    // The pulse draws the card scaled about its centre.
    const qreal scale = m_pulse->currentScale();
    const QRectF stack(m_stack->geometry());
    QRectF drawn(QPointF(), stack.size() * scale);
    drawn.moveCenter(stack.center());
    QPainterPath shape;
    shape.addRoundedRect(drawn, CommandCard::cornerRadius * scale, CommandCard::cornerRadius * scale);
    return QRegion(shape.toFillPolygon().toPolygon());
}

bool FloatingWindowView::takesClicksBesideCard() const
{
    return m_state->showDropdown();
}

void FloatingWindowView::placeDropdown()
{
    if (!m_state->showDropdown())
        return;
    m_card->layout()->activate();
    const QRect editor = m_editor->geometry().translated(m_editorArea->pos());
    // Its room ends inside the card's edge, or above the results list's panel and header.
    const int bottom = m_navigator->showSearchResults()
        ? m_resultsView->geometry().top() + m_resultsView->contentsMargins().top()
        : m_card->height() - editorPadding;
    m_dropdown->setGeometry(QRect(editor.topLeft(), QSize(editor.width(), std::max(bottom - editor.top(), 0))));
    m_dropdown->raise();
}

void FloatingWindowView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QTimer::singleShot(focusDelayMs, this, [this] { setFocused(true); });
}

void FloatingWindowView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refreshLayout();
}

void FloatingWindowView::mousePressEvent(QMouseEvent *event)
{
    // A click that no child took: on the card's background, or on the window's clear area.
    event->accept();
    tapBesideCard();
}

void FloatingWindowView::tapBesideCard()
{
    if (m_state->showDropdown())
        m_state->closeDropdowns();
}

void FloatingWindowView::setShadowShown(bool shown)
{
    if (shown == m_shadowShown)
        return;
    m_shadowShown = shown;
    update();
}

void FloatingWindowView::paintEvent(QPaintEvent *)
{
    if (!m_shadowShown)
        return;
    const QRect card = m_stack->geometry();
    const QRect area = card.marginsAdded(CardShadow::margins());
    const qreal ratio = devicePixelRatioF();
    if (m_shadow.size() != area.size() * ratio || !qFuzzyCompare(m_shadow.devicePixelRatio(), ratio))
        m_shadow = CardShadow::draw(card.size(), CommandCard::cornerRadius, ratio);
    QPainter painter(this);
    painter.drawPixmap(area.topLeft(), m_shadow);
}
