#pragma once
// The screen of /recent: how many recent notes the command lists. The field is loaded when
// it comes on screen and stored at every edit: a whole number of 1 or more is kept, an
// emptied field puts back 10, anything else is left as typed and stores nothing.
#include <QString>
#include <QWidget>
#include <optional>

class CustomTextField;
class SettingsService;

class RecentNotesSettingsView : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        static constexpr char fieldTitle[] = "Number of Recent Files to Show";
        static constexpr char placeholder[] = "10";
    };

    explicit RecentNotesSettingsView(SettingsService &settings, QWidget *parent = nullptr);

    CustomTextField *field() const { return m_field; }

    // An optional sign and decimal digits only, 1 or more and within what the setting holds.
    static std::optional<int> parseCount(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadSettings();
    void saveSettings();
    void setRecentFilesCount(const QString &text);

    SettingsService &m_settings;
    CustomTextField *m_field;
    QString m_recentFilesCount;
    bool m_loaded = false;
};
