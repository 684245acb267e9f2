#pragma once
// The first-run wizard: five pages (welcome, vault folder, templates folder, launch at login,
// commands) under a step indicator, with Back, Skip and Continue (Get Started on the last
// page) below. The chosen folders stay here until the wizard completes; completing writes
// them and the done flag, starts the index build and the template sync, asks the host to
// dismiss the wizard and welcomes the user. Toasts show in an overlay of its own.
#include "views/onboarding/OnboardingServices.h"

#include <QString>
#include <QWidget>

class CommandsStep;
class CustomAccentButton;
class FolderStep;
class LaunchAtLoginStep;
class TextView;
class PageStack;
class QScrollArea;
class SecondaryButton;
class SkipButton;
class StepIndicatorView;
class StepPage;
class ToastContainerView;
class WelcomeStep;

class OnboardingView : public QWidget {
    Q_OBJECT
public:
    enum class FolderPickerType { vault, templates };

    static constexpr int totalSteps = 5;
    static constexpr int rootWidth = 600;
    static constexpr int rootHeight = 600;
    static constexpr int indicatorTopPadding = 52;
    static constexpr int headerSpacing = 16;
    static constexpr int buttonSpacing = 12;
    static constexpr int buttonRowPadding = 20;
    static constexpr int skipSlotWidth = 60;

    struct Texts {
        static constexpr char stepOf[] = "Step %1 of %2";
        static constexpr char back[] = "Back";
        static constexpr char skip[] = "Skip";
        static constexpr char next[] = "Continue";
        static constexpr char getStarted[] = "Get Started";
        static constexpr char selectVault[] = "Please select your Obsidian vault folder";
        static constexpr char vaultPanelMessage[] = "Select your Obsidian vault folder";
        static constexpr char templatesPanelMessage[] = "Select your templates folder";
        static constexpr char welcome[] = "Welcome to Mirvale!";
    };

    explicit OnboardingView(const OnboardingServices &services, QWidget *parent = nullptr);
    ~OnboardingView() override;

    int currentStep() const { return m_currentStep; }
    QString obsidianVaultPath() const { return m_obsidianVaultPath; }
    QString templatesFolderPath() const { return m_templatesFolderPath; }
    FolderPickerType folderPickerType() const { return m_folderPickerType; }
    bool shouldDisableContinue() const;

    // The three buttons' actions.
    void back();
    void next();
    void skip();
    // Skip on every page but the last.
    void handleSkip();
    // Runs the folder panel for folderPickerType(); a cancelled panel changes nothing.
    void selectFolder();
    void completeOnboarding();

    StepIndicatorView *stepIndicator() const { return m_stepIndicator; }
    TextView *stepCaption() const { return m_stepCaption; }
    QScrollArea *pageArea() const { return m_pageArea; }
    // The page of a step, 1 to totalSteps.
    StepPage *page(int step) const;
    WelcomeStep *welcomeStep() const { return m_welcomeStep; }
    FolderStep *vaultFolderStep() const { return m_vaultFolderStep; }
    FolderStep *templatesFolderStep() const { return m_templatesFolderStep; }
    LaunchAtLoginStep *launchAtLoginStep() const { return m_launchAtLoginStep; }
    CommandsStep *commandsStep() const { return m_commandsStep; }
    SecondaryButton *backButton() const { return m_backButton; }
    SkipButton *skipButton() const { return m_skipButton; }
    CustomAccentButton *continueButton() const { return m_continueButton; }
    ToastContainerView *toastContainer() const { return m_toastContainer; }

Q_SIGNALS:
    // The wizard is done: the host takes it away.
    void dismissRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Return goes on as Continue does, Right and Left turn the page, whatever control holds the
    // focus unless that control takes the key itself.
    void keyPressEvent(QKeyEvent *event) override;
    // The page area would scroll on the arrows that reach it from the page's controls.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildPageArea();
    QWidget *buildButtonRow();
    void setCurrentStep(int step);
    // Return, Right and Left; false for any other key.
    bool turnPage(const QKeyEvent *event);
    void showStep();
    void chooseFolder(FolderPickerType type);
    QString hotkeyLabel() const;

    OnboardingServices m_services;
    int m_currentStep = 1;
    QString m_obsidianVaultPath;
    QString m_templatesFolderPath;
    FolderPickerType m_folderPickerType = FolderPickerType::vault;

    StepIndicatorView *m_stepIndicator = nullptr;
    TextView *m_stepCaption = nullptr;
    QScrollArea *m_pageArea = nullptr;
    PageStack *m_pageStack = nullptr;
    WelcomeStep *m_welcomeStep = nullptr;
    FolderStep *m_vaultFolderStep = nullptr;
    FolderStep *m_templatesFolderStep = nullptr;
    LaunchAtLoginStep *m_launchAtLoginStep = nullptr;
    CommandsStep *m_commandsStep = nullptr;
    SecondaryButton *m_backButton = nullptr;
    SkipButton *m_skipButton = nullptr;
    CustomAccentButton *m_continueButton = nullptr;
    ToastContainerView *m_toastContainer = nullptr;
};
