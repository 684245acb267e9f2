// The first-run wizard with real parts: settings in the test's own config folder, a real
// index of a temporary vault, the template sync of a real folder, the login item's autostart
// entry in the test's XDG_CONFIG_HOME, and a folder chooser that answers from a script.
#include "CjkFont.h"
#include "Pixels.h"
#include "ScriptedFolderChooser.h"
#include "TestSupport.h"
#include "index/TagIndexService.h"
#include "platform/login/LaunchAtLoginManager.h"
#include "platform/login/XdgAutostartLoginItem.h"
#include "services/SettingsService.h"
#include "services/TemplateSyncService.h"
#include "services/ToastManager.h"
#include "views/command/toast/ToastContainerView.h"
#include "views/command/toast/ToastView.h"
#include "views/controls/CustomAccentButton.h"
#include "views/controls/CustomCheckbox.h"
#include "views/controls/SecondaryButton.h"
#include "views/controls/SymbolView.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"
#include "views/onboarding/CommandRow.h"
#include "views/onboarding/CommandsStep.h"
#include "views/onboarding/FeatureRow.h"
#include "views/onboarding/FolderStep.h"
#include "views/onboarding/LaunchAtLoginStep.h"
#include "views/onboarding/OnboardingCard.h"
#include "views/onboarding/OnboardingView.h"
#include "views/onboarding/PageIconView.h"
#include "views/onboarding/SkipButton.h"
#include "views/onboarding/StepIndicatorView.h"
#include "views/onboarding/WelcomeStep.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Drives the onboarding wizard with real clicks and checks what it shows, what it stores and in
// which order. Before each test init builds the services and a visible OnboardingView, whose
// signals makeView records as strings in m_events. Tests move between pages with walkTo, queue
// folder answers in m_chooser, then compare settings, index, template sync and toasts. The colour
// helpers compare grabbed pixels with blended theme colours within a small tolerance. Afterwards
// cleanup deletes the view before the services it works with.
QColor pixelAt(QWidget *widget, QPointF at)
{
    return Pixels::at(Pixels::grab(widget), at.toPoint());
}

// The colour a translucent colour gives over an opaque background.
QColor over(const QColor &top, const QColor &background)
{
    // Each channel is top * a + background * (1 - a): black at alpha 0.5 over white gives 0 * 0.5
    // + 1 * 0.5 = 0.5, a middle grey. The result is opaque, and the background's own alpha is not
    // used.
    const qreal a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + background.redF() * (1 - a)),
        float(top.greenF() * a + background.greenF() * (1 - a)), float(top.blueF() * a + background.blueF() * (1 - a)));
}

// Compares channel by channel and leaves alpha out. The tolerance absorbs rounding from blending
// and grabbing: with the default of 3, a red of 203 matches 200 and 204 does not.
bool near(const QColor &actual, const QColor &expected, int tolerance = 3)
{
    return qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance
        && qAbs(actual.blue() - expected.blue()) <= tolerance;
}

// Through the window, as the desktop delivers a click: whatever lies on top at that point takes it.
void click(QWidget *widget)
{
    // The native window handle exists only once the window has been created, so the widget's
    // window must be shown before this is called.
    QWidget *window = widget->window();
    QTest::mouseClick(
        window->windowHandle(), Qt::LeftButton, Qt::NoModifier, widget->mapTo(window, widget->rect().center()));
}

} // namespace

// One fixture serves all the tests, but its services, folders and view are made anew for each of
// them, so no test depends on what another one chose or stored.
class TestOnboarding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void folderCardShowsATallScriptPathWhole();

    void skipCompletesWithTheFoldersChosen_data();
    void skipCompletesWithTheFoldersChosen();
    void skipWithoutAVaultWarnsInTheWindowAndStays();
    void getStartedWritesThenStartsInOrder();
    void closingWithoutCompletingSavesNothing();
    void backAndTheLastPage();
    void stepIndicatorOnPageThree();
    void folderChoicesFillTheirOwnPath();
    void longPathIsCutInTheMiddle();
    void loginCheckboxSwitchesTheAutostartEntry();
    void welcomeNamesTheRecordedHotkey_data();
    void welcomeNamesTheRecordedHotkey();
    void commandsPageListsTheThreeCommands();
    void everyPageShowsItsIcon();
    void theArrivingPageBounces();
    void grabPages_data();
    void grabPages();

private:
    // Returns a view without a parent. The caller stores it in m_view and must delete the previous
    // one first.
    OnboardingView *makeView();
    // Moves forwards or backwards by clicking. Pages after the second can be reached only once a
    // vault has been chosen.
    void walkTo(int step);
    // Leaves the wizard on page 2 with m_vault chosen, whichever page it was on before.
    void chooseVault();
    QString autostartEntry() const;

    // Holds the vault, the templates and the index database. Its destructor deletes them, so it
    // has to outlive the services that use them.
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_vault;
    QString m_templates;
    std::unique_ptr<SettingsService> m_settings;
    std::unique_ptr<ToastManager> m_toasts;
    std::unique_ptr<TagIndexService> m_index;
    std::unique_ptr<TemplateSyncService> m_templateSync;
    std::unique_ptr<LaunchAtLoginManager> m_launchAtLogin;
    // Lives as long as the test object, so init has to empty its answers and requests between
    // tests.
    ScriptedFolderChooser m_chooser;
    // Owned by hand: cleanup deletes it and sets it to null.
    OnboardingView *m_view = nullptr;
    // The log of signals in the order they arrived, which lets a test check a whole sequence with
    // one comparison.
    QStringList m_events;
};

void TestOnboarding::initTestCase()
{
    TestSupport::prepareApplication();
    // Before any text is shaped: a script's fallback fonts are looked up once.
    CjkFont::load();
}

void TestOnboarding::folderCardShowsATallScriptPathWhole()
{
    if (!CjkFont::load())
        QSKIP("fonts-noto-cjk is not installed (scripts/setup installs it)");
    FolderStep step(FolderStep::Kind::vault);
    step.resize(600, 400);
    // The path joins characters of a tall script with Latin letters that have descenders, so the
    // line needs room both above and below.
    step.setPath(QString::fromUtf8("/home/user/\xE6\x97\xA5\xE6\x9C\xAC/typography"));
    step.show();
    QVERIFY(QTest::qWaitForWindowExposed(&step));
    TextView *path = step.pathLabel();
    // Given more room, the path draws no lower than its own height: the descenders were all there.
    const QRect ink = Pixels::inkGivenRoom(path, 12);
    // QRect::bottom() is the last row inside the rectangle: in a label 20 high, ink down to row 19
    // passes and row 20 fails. The check for empty ink keeps a label that draws nothing from
    // passing.
    QVERIFY2(!ink.isEmpty() && ink.bottom() < path->height(),
        qPrintable(QStringLiteral("ink down to %1 in a line of %2").arg(ink.bottom()).arg(path->height())));
}

void TestOnboarding::init()
{
    // With animations off, a state compared right after a click is already the final one. The
    // bounce test turns them on for itself.
    Theme::setAnimationsEnabled(false);
    // The settings and the autostart entry lie outside m_root, so they survive its deletion and
    // must be cleared before the services are created.
    TestSupport::clearSettings();
    QFile::remove(autostartEntry());
    m_root = std::make_unique<QTemporaryDir>();
    m_vault = m_root->filePath(QStringLiteral("vault"));
    m_templates = m_root->filePath(QStringLiteral("templates"));
    // Later tests count on these files: two notes give a total file count of 2, and the one
    // template gives one synced template.
    TestSupport::writeFile(m_vault, QStringLiteral("Projects/Harbour plan.md"), "# Harbour plan\n\n#boats\n");
    TestSupport::writeFile(m_vault, QStringLiteral("Inbox.md"), "Loose ends\n");
    TestSupport::writeFile(m_templates, QStringLiteral("Weekly.md"), "# {{title}}\n");

    m_settings = std::make_unique<SettingsService>();
    m_toasts = std::make_unique<ToastManager>();
    m_index = std::make_unique<TagIndexService>(m_root->filePath(QStringLiteral("TagIndex.db")));
    // Keeps working with the settings object it is given, so the settings are created before it
    // and destroyed after it.
    m_templateSync = std::make_unique<TemplateSyncService>(*m_settings);
    // The manager owns the login item, which uses the same entry path that the tests look for on
    // disk.
    m_launchAtLogin = std::make_unique<LaunchAtLoginManager>(
        std::make_unique<XdgAutostartLoginItem>(autostartEntry(), QStringLiteral("/usr/bin/mirvale")));
    m_chooser.answers.clear();
    m_chooser.requests.clear();
    m_events.clear();
    // Comes last because makeView dereferences all the services above.
    m_view = makeView();
}

void TestOnboarding::cleanup()
{
    // The view goes first because it was given the services by reference. Its signal connections
    // end with it, so nothing is logged during the rest of the teardown.
    delete m_view;
    m_view = nullptr;
    // A build started by the test may still be running. Waiting for it keeps the database and the
    // vault from being removed while they are in use.
    if (m_index && m_index->isIndexing())
        QTRY_VERIFY(!m_index->isIndexing());
    // The reverse of the order in init: users go before what they use, and the temporary folder
    // goes last.
    m_launchAtLogin.reset();
    m_templateSync.reset();
    m_index.reset();
    m_toasts.reset();
    m_settings.reset();
    m_root.reset();
}

OnboardingView *TestOnboarding::makeView()
{
    QPixmap appIcon(64, 64);
    appIcon.fill(Theme::accent());
    auto *view = new OnboardingView(
        {*m_settings, *m_toasts, *m_index, *m_templateSync, *m_launchAtLogin, m_chooser, QIcon(appIcon)});
    // What the user would see happen, in order.
    connect(m_settings.get(), &SettingsService::settingChanged, view, [this](const QString &key) { m_events << key; });
    // The view is the context object of these connections, so deleting it drops them. Without
    // that, a test that makes a second view would log each event twice.
    connect(m_templateSync.get(), &TemplateSyncService::syncedTemplatesChanged, view, [this] { m_events << "sync"; });
    // Only the start of a build is logged. The same signal with false, at its end, adds nothing.
    connect(m_index.get(), &TagIndexService::isIndexingChanged, view, [this](bool indexing) {
        if (indexing)
            m_events << "build";
    });
    // The wizard only asks to be dismissed and its owner closes it. A view that is hidden after
    // completion therefore shows that the request was sent.
    connect(view, &OnboardingView::dismissRequested, view, [this, view] {
        m_events << "dismiss";
        view->close();
    });
    // A change that leaves no current toast, such as one being cleared, is not logged.
    connect(m_toasts.get(), &ToastManager::currentToastChanged, view, [this] {
        if (m_toasts->currentToast())
            m_events << "toast: " + m_toasts->currentToast()->message();
    });
    // Needed before any click, since click sends its events to the native window.
    view->show();
    return view;
}

QString TestOnboarding::autostartEntry() const
{
    // The single source of this path: init removes the file, the login item is given it, and the
    // checkbox test looks for it.
    return XdgAutostartLoginItem::defaultEntryPath();
}

void TestOnboarding::walkTo(int step)
{
    // Stops where a click changes nothing: page 2 keeps Continue disabled without a vault.
    for (int before = 0; m_view->currentStep() < step && m_view->currentStep() != before;) {
        // From page 1 towards page 3 without a vault, the first click leads to page 2 and the
        // second changes nothing. Then before and the current step are both 2, the loop ends
        // instead of running forever, and the comparison below fails.
        before = m_view->currentStep();
        click(m_view->continueButton());
    }
    while (m_view->currentStep() > step)
        click(m_view->backButton());
    QCOMPARE(m_view->currentStep(), step);
}

void TestOnboarding::chooseVault()
{
    walkTo(2);
    // The answer has to be queued before the click, because the chooser is asked while the click
    // is being handled.
    m_chooser.answers << m_vault;
    click(m_view->vaultFolderStep()->chooseButton());
    QCOMPARE(m_view->obsidianVaultPath(), m_vault);
}

void TestOnboarding::skipCompletesWithTheFoldersChosen_data()
{
    QTest::addColumn<bool>("chooseVault");
    QTest::addColumn<bool>("chooseTemplates");
    QTest::addColumn<int>("skipOn");

    // Skipping without a vault completes the wizard from page 1. From page 2 it only warns, which
    // has a test of its own.
    QTest::newRow("page 1, nothing chosen") << false << false << 1;
    QTest::newRow("page 2 with a vault") << true << false << 2;
    QTest::newRow("page 4 with a vault") << true << false << 4;
    // Shows that a templates folder chosen on page 3 is kept when the user walks back and skips
    // from an earlier page.
    QTest::newRow("templates on page 3, back to page 2") << true << true << 2;
}

void TestOnboarding::skipCompletesWithTheFoldersChosen()
{
    QFETCH(bool, chooseVault);
    QFETCH(bool, chooseTemplates);
    QFETCH(int, skipOn);

    if (chooseVault) {
        // The fetched bool hides the member function chooseVault in this scope, so its steps are
        // written out here.
        walkTo(2);
        m_chooser.answers << m_vault;
        click(m_view->vaultFolderStep()->chooseButton());
    }
    if (chooseTemplates) {
        walkTo(3);
        m_chooser.answers << m_templates;
        click(m_view->templatesFolderStep()->chooseButton());
    }
    // Goes backwards in the last row, where choosing the templates has left the wizard on page 3.
    walkTo(skipOn);
    click(m_view->skipButton());

    QVERIFY(m_settings->onboardingCompleted());
    // A folder that was not chosen must stay unset, which is different from being stored as an
    // empty string.
    QCOMPARE(m_settings->obsidianFolderPath(), chooseVault ? std::optional(m_vault) : std::nullopt);
    QCOMPARE(m_settings->templatesFolderPath(), chooseTemplates ? std::optional(m_templates) : std::nullopt);
    QVERIFY(!m_view->isVisible());
    QCOMPARE(m_toasts->currentToast()->message(), QStringLiteral("Welcome to Mirvale!"));
    QCOMPARE(m_toasts->currentToast()->type(), ToastType::success);
    QCOMPARE(m_toasts->currentToast()->duration(), 2.0);
    // Compared without waiting, so the sync must have finished by the time the click on Skip
    // returns.
    QCOMPARE(m_templateSync->syncedTemplates().size(), chooseTemplates ? 1 : 0);
    if (chooseVault) {
        // A real build of the chosen vault.
        QTRY_COMPARE(m_index->indexStatus(), IndexStatus::ready());
        QCOMPARE(m_index->totalFileCount(), 2);
    } else {
        // A build starts only after completion has returned, so checking at once would prove
        // nothing. The pause gives an unwanted build time to show up in the log.
        QTest::qWait(50);
        QVERIFY(!m_events.contains("build"));
        QCOMPARE(m_index->indexStatus(), IndexStatus::notStarted());
    }
}

void TestOnboarding::skipWithoutAVaultWarnsInTheWindowAndStays()
{
    walkTo(2);
    QVERIFY(m_view->shouldDisableContinue());
    QVERIFY(!m_view->continueButton()->isEnabled());
    // A disabled button must swallow the click. walkTo relies on this to notice that it cannot go
    // on.
    click(m_view->continueButton());
    QCOMPARE(m_view->currentStep(), 2);

    click(m_view->skipButton());
    QCOMPARE(m_view->currentStep(), 2);
    QVERIFY(m_view->isVisible());
    QVERIFY(!m_settings->onboardingCompleted());
    QCOMPARE(m_toasts->currentToast()->type(), ToastType::warning);
    QCOMPARE(m_toasts->currentToast()->duration(), 2.0);
    // Seen in the wizard's own overlay, above the buttons.
    ToastView *banner = m_view->toastContainer()->currentToastView();
    QVERIFY(banner && banner->isVisible());
    QCOMPARE(banner->message()->text(), QStringLiteral("Please select your Obsidian vault folder"));
    // Both positions are mapped into the view's coordinates, because the banner and the button may
    // have different parents.
    const QRect bannerArea(banner->mapTo(m_view, QPoint(0, 0)), banner->size());
    QVERIFY(bannerArea.bottom() < m_view->skipButton()->mapTo(m_view, QPoint(0, 0)).y());
    // Comparing the whole log also proves that no setting was written, no sync or build started
    // and no dismissal was requested.
    QCOMPARE(m_events, QStringList {"toast: Please select your Obsidian vault folder"});
}

void TestOnboarding::getStartedWritesThenStartsInOrder()
{
    walkTo(2);
    // Both answers are queued at once and used in order: the vault page takes the first, the
    // templates page the second.
    m_chooser.answers << m_vault << m_templates;
    click(m_view->vaultFolderStep()->chooseButton());
    walkTo(3);
    click(m_view->templatesFolderStep()->chooseButton());
    walkTo(5);
    QCOMPARE(m_view->continueButton()->title(), QStringLiteral("Get Started"));
    click(m_view->continueButton());

    // The folders are stored before the sync and the completed flag after it, and the dismissal
    // comes before the toast. The list is compared as a whole, so a missing, repeated or moved
    // event fails.
    const QStringList completion {"ObsidianFolderPath", "TemplatesFolderPath", "sync", "OnboardingCompleted", "dismiss",
        "toast: Welcome to Mirvale!"};
    // The index build begins after completion has returned.
    QTRY_COMPARE(m_events, completion + QStringList {"build"});
    QTRY_COMPARE(m_index->indexStatus(), IndexStatus::ready());
    // The template's name is its file name without the extension: Weekly.md becomes Weekly.
    QCOMPARE(m_templateSync->syncedTemplates().constFirst().name, QStringLiteral("Weekly"));
}

void TestOnboarding::closingWithoutCompletingSavesNothing()
{
    chooseVault();
    walkTo(3);
    // Closes the window directly, as a user would with its close button, so neither Skip nor Get
    // Started takes part.
    m_view->close();
    QTest::qWait(50);
    QVERIFY(!m_settings->onboardingCompleted());
    QVERIFY(!m_settings->obsidianFolderPath());
    // Choosing the vault and walking on must not have logged anything either: choices stay inside
    // the view until completion.
    QVERIFY(m_events.isEmpty());
    QCOMPARE(m_index->indexStatus(), IndexStatus::notStarted());
}

void TestOnboarding::backAndTheLastPage()
{
    QVERIFY(m_view->backButton()->isHidden());
    // Kept as the reference for pages 2 and 5, where Back appears and Skip fades without moving
    // the row.
    const QPoint skipOnPageOne = m_view->skipButton()->pos();
    click(m_view->continueButton());
    QVERIFY(m_view->backButton()->isVisible());
    // The left slot kept its share of the row while it was empty.
    QCOMPARE(m_view->skipButton()->pos(), skipOnPageOne);
    click(m_view->backButton());
    QCOMPARE(m_view->currentStep(), 1);
    // Called directly because the button is hidden on page 1. The step must stay at 1 and not drop
    // to 0.
    m_view->back();
    QCOMPARE(m_view->currentStep(), 1);
    QCOMPARE(m_view->stepCaption()->text(), QStringLiteral("Step 1 of 5"));

    chooseVault();
    walkTo(5);
    QCOMPARE(m_view->continueButton()->title(), QStringLiteral("Get Started"));
    QVERIFY(m_view->continueButton()->isEnabled());
    QVERIFY(m_view->backButton()->isVisible());
    // On the last page Skip is made transparent rather than hidden, so it keeps its width and
    // place in the layout.
    QCOMPARE(m_view->skipButton()->opacity(), 0.0);
    QCOMPARE(m_view->skipButton()->width(), OnboardingView::skipSlotWidth);
    QCOMPARE(m_view->skipButton()->pos(), skipOnPageOne);
    // Faded out, it takes no clicks.
    QVERIFY(m_view->skipButton()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // On page 5 the same button completes the wizard, so the step stays at 5 instead of moving to
    // 6.
    click(m_view->continueButton());
    QCOMPARE(m_view->currentStep(), 5);
    QVERIFY(m_settings->onboardingCompleted());
}

void TestOnboarding::stepIndicatorOnPageThree()
{
    chooseVault();
    walkTo(3);
    QCOMPARE(m_view->stepCaption()->text(), QStringLiteral("Step 3 of 5"));

    StepIndicatorView *indicator = m_view->stepIndicator();
    QCOMPARE(indicator->width(), StepIndicatorView::maximumWidth);
    const QColor gray = Theme::gray(0.3);
    const QColor background = m_view->palette().color(QPalette::Window);
    for (int step = 1; step <= 5; ++step) {
        // Steps already passed and the current one share the accent colour, so on page 3 circles 1
        // to 3 are filled and 4 and 5 are gray.
        const QColor expected = step <= 3 ? Theme::accentAsset() : gray;
        QCOMPARE(indicator->circleColor(step), expected);
        QCOMPARE(indicator->circleScale(step), step == 3 ? 1.5 : 1.0);
        const QPointF centre = indicator->circleRect(step).center();
        // A grabbed pixel holds the colour already mixed with the window behind it, so the
        // expected one is blended in the same way. An opaque colour comes out of over unchanged.
        QVERIFY(near(pixelAt(indicator, centre), over(expected, background)));
        // Only the current circle covers the pixel 4 to 5 points from its centre.
        const QColor rim = pixelAt(indicator, centre + QPointF(4, 0));
        // Checks both directions: at this distance the circle of step 3 must match, and the
        // smaller ones must not.
        QCOMPARE(near(rim, over(expected, background)), step == 3);
    }
    for (int bar = 1; bar <= 4; ++bar) {
        // The filled bars are one fewer than the filled circles: page 3 has reached circle 3, so
        // bars 1 and 2 are filled.
        const QColor expected = bar <= 2 ? Theme::accentAsset() : gray;
        QCOMPARE(indicator->barColor(bar), expected);
        QVERIFY(near(pixelAt(indicator, indicator->barRect(bar).center()), over(expected, background)));
    }
}

void TestOnboarding::folderChoicesFillTheirOwnPath()
{
    walkTo(2);
    FolderStep *vaultPage = m_view->vaultFolderStep();
    QCOMPARE(vaultPage->pathLabel()->text(), QStringLiteral("No folder selected"));
    QCOMPARE(vaultPage->pathLabel()->tone(), TextView::Tone::secondary);

    // Answers are used in order, and nullopt stands for a cancelled chooser. Nothing creates these
    // folders, so the page must accept a path without looking for it on disk.
    m_chooser.answers << QStringLiteral("/first") << QStringLiteral("/second") << std::nullopt;
    click(vaultPage->chooseButton());
    QVERIFY(m_view->continueButton()->isEnabled());
    click(vaultPage->chooseButton());
    QCOMPARE(vaultPage->pathLabel()->text(), QStringLiteral("/second"));
    QCOMPARE(vaultPage->pathLabel()->tone(), TextView::Tone::primary);
    // A cancelled panel keeps the folder chosen before.
    click(vaultPage->chooseButton());
    QCOMPARE(m_view->obsidianVaultPath(), QStringLiteral("/second"));
    QCOMPARE(vaultPage->pathLabel()->text(), QStringLiteral("/second"));
    // The type stays at vault after the cancelled choice and changes once the templates page opens
    // its chooser.
    QCOMPARE(m_view->folderPickerType(), OnboardingView::FolderPickerType::vault);
    QCOMPARE(m_view->templatesFolderPath(), QString());

    walkTo(3);
    m_chooser.answers << QStringLiteral("/templates");
    click(m_view->templatesFolderStep()->chooseButton());
    QCOMPARE(m_view->folderPickerType(), OnboardingView::FolderPickerType::templates);
    QCOMPARE(m_view->templatesFolderPath(), QStringLiteral("/templates"));
    QCOMPARE(m_view->templatesFolderStep()->pathLabel()->text(), QStringLiteral("/templates"));
    QCOMPARE(m_view->obsidianVaultPath(), QStringLiteral("/second"));

    // Three requests come from the vault page, the cancelled one included, and one from the
    // templates page, which is therefore at index 3.
    QCOMPARE(m_chooser.requests.size(), 4);
    QCOMPARE(m_chooser.requests.at(0).message, QStringLiteral("Select your Obsidian vault folder"));
    QCOMPARE(m_chooser.requests.at(3).message, QStringLiteral("Select your templates folder"));
    QCOMPARE(m_chooser.requests.at(3).prompt, QString());
    // Nothing is saved before the wizard completes.
    QCOMPARE(m_settings->obsidianFolderPath(), std::nullopt);
}

void TestOnboarding::longPathIsCutInTheMiddle()
{
    // The path is 24 + 12 * 14 + 8 = 200 characters long, far more than fits beside the button.
    const QString path = QStringLiteral("/home/someone/Documents/") + QStringLiteral("deeply/nested/").repeated(12)
        + QStringLiteral("My Vault");
    m_chooser.answers << path;
    walkTo(2);
    click(m_view->vaultFolderStep()->chooseButton());
    TextView *label = m_view->vaultFolderStep()->pathLabel();
    // shownText is the shortened text as drawn. Its start and end must both survive, since they
    // tell the user which folder it is.
    const QString shown = label->shownText();
    QVERIFY2(shown.size() < path.size(), qPrintable(shown));
    QVERIFY(shown.startsWith(QStringLiteral("/home/someone")));
    QVERIFY(shown.endsWith(QStringLiteral("My Vault")));
    // The cut is marked by the single ellipsis character, not by three full stops.
    QVERIFY(shown.contains(QChar(0x2026)));
    // On one line, beside the button.
    QCOMPARE(label->height(), label->sizeHint().height());
    QVERIFY(label->geometry().right() < m_view->vaultFolderStep()->chooseButton()->geometry().left());
}

void TestOnboarding::loginCheckboxSwitchesTheAutostartEntry()
{
    chooseVault();
    walkTo(4);
    LaunchAtLoginStep *page = m_view->launchAtLoginStep();
    OnboardingCard *card = page->loginCard();
    const QColor plain = over(Theme::controlBackground(card), m_view->palette().color(QPalette::Window));
    QVERIFY(!page->checkbox()->isChecked());
    // The sample point lies near the top edge, halfway across, away from the corners and the
    // card's content, so that it shows the bare fill.
    QVERIFY(near(pixelAt(card, QPointF(card->width() / 2.0, 4)), plain));

    click(page->checkbox());
    // The entry is written on the click itself, without waiting for the wizard to complete.
    QVERIFY(QFile::exists(autostartEntry()));
    QVERIFY(m_launchAtLogin->isEnabled());
    QCOMPARE(card->fillColor(), Theme::withOpacity(Theme::accentAsset(), 0.1));
    QCOMPARE(card->outlineColor(), Theme::withOpacity(Theme::accentAsset(), 0.3));
    const QColor background = m_view->palette().color(QPalette::Window);
    // At opacity 0.1 the fill is one tenth accent and nine tenths window colour, so it is compared
    // after blending.
    QVERIFY(near(pixelAt(card, QPointF(card->width() / 2.0, 4)),
        over(Theme::withOpacity(Theme::accentAsset(), 0.1), background)));

    click(page->checkbox());
    QVERIFY(!QFile::exists(autostartEntry()));
    QCOMPARE(card->outlineColor(), QColor(Qt::transparent));
    QVERIFY(near(pixelAt(card, QPointF(card->width() / 2.0, 4)), plain));

    // A change the manager makes itself shows too.
    m_launchAtLogin->setIsEnabled(true);
    QVERIFY(page->checkbox()->isChecked());
    QVERIFY(card->isTinted());
    // Switching the login item on and off must not count as completing the wizard.
    QVERIFY(!m_settings->onboardingCompleted());
}

void TestOnboarding::welcomeNamesTheRecordedHotkey_data()
{
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<qint64>("modifiers");
    QTest::addColumn<QString>("description");
    // A key code of 0 tells the test to store nothing, so this row shows the text for settings
    // without a recorded hotkey.
    QTest::newRow("default") << 0 << qint64(0) << "Quick access with Ctrl+Alt+B";
    // Command+Shift+Space (macOS key code 49).
    QTest::newRow("recorded") << 49 << qint64(0x120000) << "Quick access with Ctrl+Shift+Space";
}

void TestOnboarding::welcomeNamesTheRecordedHotkey()
{
    QFETCH(int, keyCode);
    QFETCH(qint64, modifiers);
    QFETCH(QString, description);
    if (keyCode) {
        // Code and modifiers are stored together as one hotkey. The Command key in the recorded
        // row is expected to read as Ctrl in the description.
        m_settings->setGlobalHotkeyCode(keyCode);
        m_settings->setGlobalHotkeyModifiers(quint64(modifiers));
    }
    // The view from init was built before the hotkey was stored, so a new one is made to show it.
    // m_view then holds the new view for cleanup.
    delete m_view;
    m_view = makeView();
    const QList<FeatureRow *> rows = m_view->welcomeStep()->featureRows();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0)->title()->text(), QStringLiteral("Global Hotkey"));
    QCOMPARE(rows.at(0)->description()->text(), description);
    QCOMPARE(rows.at(0)->icon()->width(), FeatureRow::iconColumnWidth);
    QCOMPARE(rows.at(1)->description()->text(), QStringLiteral("Find notes instantly by name or tags"));
    QCOMPARE(rows.at(2)->description()->text(), QStringLiteral("Create notes with customizable templates"));
}

void TestOnboarding::commandsPageListsTheThreeCommands()
{
    chooseVault();
    walkTo(5);
    const QList<CommandRow *> rows = m_view->commandsStep()->commandRows();
    QStringList shown;
    // Joining the three labels of a row into one string checks their text, the number of rows and
    // their order in one comparison.
    for (CommandRow *row : rows)
        shown << row->command()->text() + ' ' + row->shortcut()->text() + ' ' + row->description()->text();
    QCOMPARE(shown,
        QStringList({"/new_note Ctrl+1 Create a new note in your vault from anywhere",
            "/search_notes Ctrl+2 Search notes by name or #tags", "/recent Ctrl+3 Fast check recent notes"}));
    // The command column is at least 120 wide, so the caps line up.
    for (CommandRow *row : rows) {
        QVERIFY(row->command()->width() >= CommandRow::commandColumnWidth);
        // x() is relative to the row that holds the shortcut, so equal values mean the shortcuts
        // start at the same offset in every row.
        QCOMPARE(row->shortcut()->x(), rows.first()->shortcut()->x());
    }
}

void TestOnboarding::everyPageShowsItsIcon()
{
    for (int step = 1; step <= OnboardingView::totalSteps; ++step) {
        // Page 2 is first checked without a vault. Then chooseVault unlocks the way to page 3 and
        // leaves the wizard on page 2, from where walkTo goes on.
        if (step == 3)
            chooseVault();
        walkTo(step);
        PageIconView *icon = m_view->page(step)->icon();
        QVERIFY(icon->isVisible());
        QCOMPARE(icon->pixelSize(), step == 1 ? 80 : 60);
        QImage image(icon->size() * 2, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, so it is cleared before painted pixels are counted.
        image.fill(Qt::transparent);
        {
            // The inner block destroys the painter, and so ends the painting, before the image is
            // read.
            QPainter painter(&image);
            painter.scale(2, 2);
            // DrawChildren alone leaves out the window background. The default flags include it
            // and could fill the image, so that an empty icon would count as painted.
            icon->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        }
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                painted += qAlpha(image.pixel(x, y)) > 0;
        // At least a twentieth of the image must be exceeded: a 60 by 60 icon gives 120 * 120 =
        // 14400 pixels, so more than 720 must be painted.
        QVERIFY2(painted > image.width() * image.height() / 20, qPrintable(QString::number(step)));
    }
}

void TestOnboarding::theArrivingPageBounces()
{
    Theme::setAnimationsEnabled(true);
    click(m_view->continueButton());
    // Checked right after the click, while the bounce is still running. Only the arriving page may
    // bounce, not the one being left.
    QVERIFY(m_view->page(2)->icon()->isBouncing());
    QVERIFY(!m_view->page(1)->icon()->isBouncing());
    QTRY_VERIFY(!m_view->page(2)->icon()->isBouncing());
    // The bounce has to end at exactly the normal size, or the icon would stay slightly too large
    // or small.
    QCOMPARE(m_view->page(2)->icon()->scale(), 1.0);
    // init turns animations off as well, so a check that fails above does not leave them on for
    // the next test.
    Theme::setAnimationsEnabled(false);
}

void TestOnboarding::grabPages_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestOnboarding::grabPages()
{
    QFETCH(bool, dark);
    if (dark) {
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(30, 30, 30));
        palette.setColor(QPalette::WindowText, QColor(235, 235, 235));
        palette.setColor(QPalette::Base, QColor(45, 45, 45));
        palette.setColor(QPalette::Text, QColor(235, 235, 235));
        // The palette is set on the view alone and passed on to its children, so the application
        // and later tests keep their colours.
        m_view->setPalette(palette);
    }
    // The pictures go beside the test program and not into m_root, so they remain after the run.
    // They are not compared with anything: the test fails only if a page cannot be reached or a
    // file cannot be written.
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("onboarding-png"));
    QVERIFY(QDir().mkpath(folder));
    const QString tone = dark ? QStringLiteral("dark") : QStringLiteral("light");
    // The tone is part of the file name, as in page1-dark.png, so the two rows do not overwrite
    // each other's pictures.
    auto save
        = [&](const QString &name) { QVERIFY(m_view->grab().save(QDir(folder).filePath(name + '-' + tone + ".png"))); };
    save(QStringLiteral("page1"));
    walkTo(2);
    save(QStringLiteral("page2-empty"));
    // The wizard is already on page 2 and stays there, so the next picture shows the same page
    // with a folder filled in.
    chooseVault();
    save(QStringLiteral("page2-chosen"));
    for (int step = 3; step <= 5; ++step) {
        walkTo(step);
        save(QStringLiteral("page%1").arg(step));
    }
    // Walks back from page 5, so that page 4 is also pictured with the login card switched on.
    walkTo(4);
    click(m_view->launchAtLoginStep()->checkbox());
    save(QStringLiteral("page4-on"));
}

QTEST_MAIN(TestOnboarding)
#include "tst_onboarding.moc"
