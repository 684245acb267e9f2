#pragma once
// Page 4 of the wizard: a card with a check box that switches launch at login at once
// (tinted while it is on, following the manager whatever changed it), the benefits, and a
// note that Settings can change it later.
#include "views/onboarding/StepPage.h"

class CustomCheckbox;
class LaunchAtLoginManager;
class OnboardingCard;
class TextView;

class LaunchAtLoginStep : public StepPage {
    Q_OBJECT
public:
    static constexpr int iconSize = 60;
    static constexpr int contentSpacing = 20;
    static constexpr int cardPadding = 16;

    struct Texts {
        static constexpr char title[] = "Launch at Login";
        static constexpr char subtitle[] = "Start Mirvale automatically when you log in";
        static constexpr char cardTitle[] = "Launch at Login";
        static constexpr char cardDescription[] = "Mirvale will start automatically when you log in";
        static constexpr char benefitReady[] = "Always ready when you need it";
        static constexpr char benefitHotkey[] = "Quick access with global hotkey";
        static constexpr char benefitQuiet[] = "Runs quietly in the panel";
        static constexpr char laterInSettings[] = "You can change this later in Settings";
    };

    explicit LaunchAtLoginStep(LaunchAtLoginManager &launchAtLogin, QWidget *parent = nullptr);

    CustomCheckbox *checkbox() const { return m_checkbox; }
    OnboardingCard *loginCard() const { return m_loginCard; }

private:
    void showEnabled(bool enabled);

    LaunchAtLoginManager &m_launchAtLogin;
    OnboardingCard *m_loginCard;
    CustomCheckbox *m_checkbox;
};
