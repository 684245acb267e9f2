/*
 * Builds the wizard's widgets and runs its page flow. Buttons and keys end in back(), next() or
 * skip(), which either move through setCurrentStep() or finish in completeOnboarding().
 * setCurrentStep() turns the page, and showStep() then brings the indicator, caption and buttons
 * in line with the step and the chosen vault. Folder choices wait in members and reach the
 * settings only on completion. The constructor builds header, pages and buttons before its first
 * showStep(), which touches widgets from the header and the button row.
 */
#include "views/onboarding/OnboardingView.h"

#include "index/TagIndexService.h"
#include "platform/hotkey/HotkeyEncoding.h"
#include "platform/hotkey/MacKeyCodes.h"
#include "services/SettingsService.h"
#include "services/TemplateSyncService.h"
#include "services/ToastManager.h"
#include "views/command/toast/ToastContainerView.h"
#include "views/controls/CustomAccentButton.h"
#include "views/controls/SecondaryButton.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"
#include "views/onboarding/CommandsStep.h"
#include "views/onboarding/FolderStep.h"
#include "views/onboarding/LaunchAtLoginStep.h"
#include "views/onboarding/PageIconView.h"
#include "views/onboarding/PageStack.h"
#include "views/onboarding/SkipButton.h"
#include "views/onboarding/StepIndicatorView.h"
#include "views/onboarding/WelcomeStep.h"
#include "views/settings/FolderChooser.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QScrollArea>
#include <QVBoxLayout>

OnboardingView::OnboardingView(const OnboardingServices &services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    setFixedSize(rootWidth, rootHeight);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(buildHeader());
    root->addWidget(buildPageArea(), 1);
    root->addWidget(buildButtonRow());

    // Over the pages, so that a warning sits just above the buttons that raised it.
    m_toastContainer = new ToastContainerView(m_services.toasts, this);
    m_toastContainer->raise();

    // The step already starts at 1, so setCurrentStep(1) would return early; the first page is
    // shown directly, without a bounce.
    m_pageStack->showPage(0);
    showStep();
}

OnboardingView::~OnboardingView() = default;

QWidget *OnboardingView::buildHeader()
{
    auto *header = new QWidget;
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, indicatorTopPadding, 0, 0);
    column->setSpacing(headerSpacing);
    m_stepIndicator = new StepIndicatorView(totalSteps, m_currentStep);
    m_stepCaption = new TextView(
        QString(), Theme::font(Theme::TextStyle::caption), TextView::Tone::secondary, TextView::Lines::one);
    column->addWidget(m_stepIndicator, 0, Qt::AlignHCenter);
    column->addWidget(m_stepCaption, 0, Qt::AlignHCenter);
    return header;
}

QWidget *OnboardingView::buildPageArea()
{
    // The hotkey text is read from the settings once, while the page is built.
    m_welcomeStep = new WelcomeStep(m_services.appIcon, hotkeyLabel());
    m_vaultFolderStep = new FolderStep(FolderStep::Kind::vault);
    m_templatesFolderStep = new FolderStep(FolderStep::Kind::templates);
    m_launchAtLoginStep = new LaunchAtLoginStep(m_services.launchAtLogin);
    m_commandsStep = new CommandsStep;
    connect(m_vaultFolderStep, &FolderStep::chooseRequested, this, [this] { chooseFolder(FolderPickerType::vault); });
    connect(m_templatesFolderStep, &FolderStep::chooseRequested, this,
        [this] { chooseFolder(FolderPickerType::templates); });

    m_pageStack = new PageStack;
    // Steps count from 1 and the stack from 0. Adding the pages in step order puts step 3 at index
    // 2, which setCurrentStep() relies on.
    for (int step = 1; step <= totalSteps; ++step)
        m_pageStack->addPage(page(step));

    // The scroll view's content keeps the pages' own height, at the top.
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pageStack);
    column->addStretch(1);

    m_pageArea = new QScrollArea;
    // Its controls take the focus; the scroll area itself is no stop for Tab.
    m_pageArea->setFocusPolicy(Qt::NoFocus);
    m_pageArea->installEventFilter(this);
    m_pageArea->setFrameShape(QFrame::NoFrame);
    m_pageArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pageArea->setWidgetResizable(true);
    m_pageArea->viewport()->setAutoFillBackground(false);
    m_pageArea->setWidget(content);
    return m_pageArea;
}

QWidget *OnboardingView::buildButtonRow()
{
    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(buttonRowPadding, buttonRowPadding, buttonRowPadding, buttonRowPadding);
    row->setSpacing(buttonSpacing);

    // The left and right slots share the free width equally whatever they hold, so that Skip
    // stays in the middle; Back leaves its slot empty on page 1.
    const auto slot = [row](QWidget *button, Qt::Alignment alignment) {
        auto *holder = new QWidget;
        // Ignored keeps the button's own width out of the layout's sums; with equal stretch both
        // slots then get the same width, however long the titles are.
        holder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto *layout = new QHBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(button, 0, alignment);
        row->addWidget(holder, 1);
    };
    m_backButton = new SecondaryButton(QString::fromUtf8(Texts::back), ButtonSize::regular);
    slot(m_backButton, Qt::AlignLeft);

    m_skipButton = new SkipButton(QString::fromUtf8(Texts::skip));
    m_skipButton->setFixedWidth(skipSlotWidth);
    row->addWidget(m_skipButton);

    m_continueButton = new CustomAccentButton(QString::fromUtf8(Texts::next), ButtonSize::regular);
    slot(m_continueButton, Qt::AlignRight);

    connect(m_backButton, &SecondaryButton::clicked, this, &OnboardingView::back);
    connect(m_skipButton, &SkipButton::clicked, this, &OnboardingView::skip);
    connect(m_continueButton, &CustomAccentButton::clicked, this, &OnboardingView::next);
    return buttons;
}

StepPage *OnboardingView::page(int step) const
{
    switch (step) {
    case 1:
        return m_welcomeStep;
    case 2:
        return m_vaultFolderStep;
    case 3:
        return m_templatesFolderStep;
    case 4:
        return m_launchAtLoginStep;
    case 5:
        return m_commandsStep;
    default:
        return nullptr;
    }
}

bool OnboardingView::shouldDisableContinue() const
{
    // The vault is the only choice that holds up Continue; the templates folder on page 3 may stay
    // empty.
    return m_currentStep == 2 && m_obsidianVaultPath.isEmpty();
}

void OnboardingView::back()
{
    // On page 1 this yields 1 again, which setCurrentStep() ignores.
    setCurrentStep(qMax(m_currentStep - 1, 1));
}

void OnboardingView::next()
{
    // Keys reach this without passing through the button, so its disabled state does not cover
    // them and the condition is tested again.
    if (shouldDisableContinue())
        return;
    if (m_currentStep != totalSteps)
        setCurrentStep(m_currentStep + 1);
    else
        completeOnboarding();
}

void OnboardingView::skip()
{
    if (m_currentStep == totalSteps)
        completeOnboarding();
    else
        handleSkip();
}

void OnboardingView::handleSkip()
{
    // Skip ends the wizard with what has been chosen so far instead of moving one page on. On page
    // 2 without a vault it warns and stays there.
    if (m_currentStep == 2 && m_obsidianVaultPath.isEmpty()) {
        m_services.toasts.show(
            Toast(QString::fromUtf8(Texts::selectVault), ToastType::warning, ToastManager::warningDuration));
        return;
    }
    completeOnboarding();
}

void OnboardingView::chooseFolder(FolderPickerType type)
{
    // Stored first, because selectFolder() takes its message and its target from this member.
    m_folderPickerType = type;
    selectFolder();
}

void OnboardingView::selectFolder()
{
    const bool vault = m_folderPickerType == FolderPickerType::vault;
    FolderChooserRequest request;
    request.message = QString::fromUtf8(vault ? Texts::vaultPanelMessage : Texts::templatesPanelMessage);
    const std::optional<QString> chosen = m_services.folderChooser.chooseFolder(this, request);
    // A cancelled panel and an empty path both leave an earlier choice in place.
    if (!chosen || chosen->isEmpty())
        return;
    if (vault) {
        m_obsidianVaultPath = *chosen;
        m_vaultFolderStep->setPath(m_obsidianVaultPath);
    } else {
        m_templatesFolderPath = *chosen;
        m_templatesFolderStep->setPath(m_templatesFolderPath);
    }
    // A newly chosen vault lifts the block on Continue, so the buttons are refreshed although the
    // step is the same.
    showStep();
}

void OnboardingView::completeOnboarding()
{
    // An empty path leaves the stored setting as it is. The queued build captures the index and a
    // copy of the path, not the view, so it does not depend on the wizard still being there.
    if (!m_obsidianVaultPath.isEmpty()) {
        m_services.settings.setObsidianFolderPath(m_obsidianVaultPath);
        // Started after this returns; the index reports its progress and outcome itself.
        QMetaObject::invokeMethod(
            &m_services.tagIndex,
            [&index = m_services.tagIndex, path = m_obsidianVaultPath] { index.buildIndex(path); },
            Qt::QueuedConnection);
    }
    if (!m_templatesFolderPath.isEmpty()) {
        // The folder is stored before monitoring starts, as startMonitoring() is handed no path
        // here.
        m_services.settings.setTemplatesFolderPath(m_templatesFolderPath);
        m_services.templateSync.startMonitoring();
    }
    // Set before the signal, so that a host reacting at once already finds the wizard marked as
    // completed.
    m_services.settings.setOnboardingCompleted(true);
    Q_EMIT dismissRequested();
    m_services.toasts.show(Toast(QString::fromUtf8(Texts::welcome), ToastType::success, ToastManager::successDuration));
}

void OnboardingView::setCurrentStep(int step)
{
    // Clamping to 1 to 5 also guarantees that page(step) below is not null. An unchanged step
    // returns before any fade or bounce is started.
    step = qBound(1, step, totalSteps);
    if (step == m_currentStep)
        return;
    m_currentStep = step;
    m_pageStack->showPage(step - 1);
    page(step)->icon()->bounce();
    showStep();
}

void OnboardingView::showStep()
{
    m_stepIndicator->setCurrentStep(m_currentStep);
    // The first arg() fills %1 and the second %2, as in "Step 2 of 5".
    m_stepCaption->setText(QString::fromUtf8(Texts::stepOf).arg(m_currentStep).arg(totalSteps));
    m_backButton->setVisible(m_currentStep >= 2);
    m_skipButton->setShown(m_currentStep < totalSteps);
    m_continueButton->setTitle(QString::fromUtf8(m_currentStep == totalSteps ? Texts::getStarted : Texts::next));
    // This depends on the vault as well as the step, which is why selectFolder() calls showStep()
    // too.
    m_continueButton->setDisabled(shouldDisableContinue());
}

QString OnboardingView::hotkeyLabel() const
{
    // A stored key code with no Qt counterpart gives an empty label, which is handed to the
    // welcome page as it is.
    const std::optional<int> key = MacKeyCodes::qtKeyOf(m_services.settings.globalHotkeyCode());
    if (!key)
        return {};
    const Qt::KeyboardModifiers modifiers = HotkeyEncoding::toQtModifiers(m_services.settings.globalHotkeyModifiers());
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(*key))).toString(QKeySequence::NativeText);
}

void OnboardingView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A control in the view that already holds the focus keeps it; otherwise Continue takes it, so
    // the keyboard works from the start.
    if (!focusWidget())
        m_continueButton->setFocus(Qt::OtherFocusReason);
}

void OnboardingView::keyPressEvent(QKeyEvent *event)
{
    if (turnPage(event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

bool OnboardingView::eventFilter(QObject *watched, QEvent *event)
{
    // True stops the key here before the scroll area can act on it; for keys that turnPage() does
    // not take, false lets the area handle them as usual.
    if (watched == m_pageArea && event->type() == QEvent::KeyPress)
        return turnPage(static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

bool OnboardingView::turnPage(const QKeyEvent *event)
{
    // Combinations such as Shift+Return or Alt+Left are left to others. The keypad flag is let
    // through because the keypad's Enter carries it.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        next();
        return true;
    case Qt::Key_Right:
        // Right stops at the last page, where next() would complete the wizard; the key still
        // counts as handled, so nothing scrolls.
        if (m_currentStep < totalSteps)
            next();
        return true;
    case Qt::Key_Left:
        back();
        return true;
    default:
        return false;
    }
}

void OnboardingView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The layout has already placed the page area by now. QRect::bottom() is the last row inside
    // it, so an area at y 100 with height 400 has bottom 499 and the overlay becomes 500 high,
    // ending where the button row begins.
    m_toastContainer->setGeometry(0, 0, width(), m_pageArea->geometry().bottom() + 1);
}
