#pragma once
// The screen of /recent: how many recent notes the command lists. The field is loaded when
// it comes on screen and stored at every edit: a whole number of 1 or more is kept, an
// emptied field stores 10, anything else stores nothing and is marked as not taken. Once
// editing ends the field shows what is stored.
#include <QString>
#include <QWidget>
#include <optional>

class CustomTextField;
class SettingsService;
class SettingsWriteNotice;
class TextView;

class RecentNotesSettingsView : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        static constexpr char fieldTitle[] = "Number of Recent Files to Show";
        static constexpr char placeholder[] = "10";
        static constexpr char notTaken[] = "Not taken: a whole number from 1 to %1 is needed; %2 stays in effect";
    };

    explicit RecentNotesSettingsView(SettingsService &settings, QWidget *parent = nullptr);
    ~RecentNotesSettingsView() override;

    CustomTextField *field() const { return m_field; }
    // Says that the typed text was not taken; hidden while it was.
    TextView *inputProblem() const { return m_inputProblem; }
    SettingsWriteNotice *writeNotice() const { return m_writeNotice; }

    // An optional sign and decimal digits only, 1 or more and within what the setting holds.
    static std::optional<int> parseCount(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadSettings();
    void saveSettings();
    void setRecentFilesCount(const QString &text);
    void showStoredCount();
    void markNotTaken(bool notTaken);

    SettingsService &m_settings;
    CustomTextField *m_field;
    TextView *m_inputProblem;
    SettingsWriteNotice *m_writeNotice;
    QString m_recentFilesCount;
    bool m_loaded = false;
};
