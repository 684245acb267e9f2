#pragma once
// The screen of /search_notes: a page that says what the command does; it has no settings.
#include <QWidget>

class SymbolView;

class SearchNotesSettingsView : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        static constexpr char title[] = "Search Notes Settings";
        static constexpr char description[] = "Search for notes in your Obsidian vault by filename.";
        static constexpr char noConfiguration[] = "No additional configuration needed";
    };

    explicit SearchNotesSettingsView(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    SymbolView *m_symbol;
};
