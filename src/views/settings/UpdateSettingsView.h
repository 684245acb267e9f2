#pragma once
// The "Updates" settings screen: whether an update is known (a badge in the header and a
// notice), the two automatic choices kept by the update manager, and a check on request.
// Showing the screen starts a silent check. In a build whose updates come with the
// distribution's packages it says so instead, and offers no choice.
#include "views/settings/SettingsCardScreen.h"

class CustomAccentButton;
class CustomCheckbox;
class UpdateManager;
class TextView;

class UpdateSettingsView : public SettingsCardScreen {
    Q_OBJECT
public:
    struct Texts {
        static constexpr char title[] = "Updates";
        static constexpr char updateAvailable[] = "Update Available";
        static constexpr char automaticallyCheck[] = "Automatically check for updates";
        static constexpr char automaticallyDownload[] = "Automatically download updates";
        static constexpr char checkNow[] = "Check for Updates Now";
        static constexpr char notice[]
            = "A new version is available! Click 'Download Update' to get the latest version.";
        static constexpr char fromDistribution[]
            = "Updates to Mirvale come with your distribution's packages: install them with your system's "
              "software updates.";
    };

    explicit UpdateSettingsView(UpdateManager &updateManager, QWidget *parent = nullptr);

    QWidget *badge() const { return m_badge; }
    TextView *badgeVersion() const { return m_badgeVersion; }
    QWidget *notice() const { return m_notice; }
    CustomCheckbox *automaticCheckbox() const { return m_automaticCheck; }
    CustomCheckbox *downloadCheckbox() const { return m_automaticDownload; }
    CustomAccentButton *checkNowButton() const { return m_checkNow; }
    // Only in a build without the feed.
    TextView *distributionNotice() const { return m_distributionNotice; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildBadge();
    QWidget *buildNotice();
    void refresh();

    UpdateManager &m_updateManager;
    TextView *m_badgeVersion;
    QWidget *m_badge;
    QWidget *m_notice;
    CustomCheckbox *m_automaticCheck;
    CustomCheckbox *m_automaticDownload;
    CustomAccentButton *m_checkNow;
    TextView *m_distributionNotice = nullptr;
    bool m_checkedOnShow = false;
};
