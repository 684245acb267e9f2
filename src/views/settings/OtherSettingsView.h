#pragma once
// The "Other" settings screen: whether Mirvale starts at login, as a check box bound to the
// launch-at-login manager. The system's autostart entry is the truth, so the value is read
// again when the screen is shown and whenever its window or the application becomes active.
#include "views/settings/SettingsCardScreen.h"

class CustomCheckbox;
class LaunchAtLoginManager;

class OtherSettingsView : public SettingsCardScreen {
    Q_OBJECT
public:
    struct Texts {
        static constexpr char title[] = "Other Settings";
        static constexpr char launchAtLogin[] = "Launch at Login";
        static constexpr char launchAtLoginHelp[] = "Start Mirvale automatically when you log in.";
    };

    explicit OtherSettingsView(LaunchAtLoginManager &launchAtLoginManager, QWidget *parent = nullptr);

    CustomCheckbox *launchAtLoginCheckbox() const { return m_checkbox; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    LaunchAtLoginManager &m_launchAtLoginManager;
    CustomCheckbox *m_checkbox;
};
