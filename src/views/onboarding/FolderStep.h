#pragma once
// Pages 2 and 3 of the wizard: the vault folder and the optional templates folder. A card
// shows the chosen path (cut in the middle when too long) or "No folder selected", with a
// "Choose..." button that asks the wizard for a folder panel.
#include "views/onboarding/StepPage.h"

class TextView;
class SecondaryButton;
class SymbolView;

class FolderStep : public StepPage {
    Q_OBJECT
public:
    enum class Kind { vault, templates };
    static constexpr int iconSize = 60;
    static constexpr int contentSpacing = 12;
    static constexpr int cardPadding = 16;
    static constexpr int cardRadius = 8;

    struct Texts {
        static constexpr char vaultTitle[] = "Select Your Obsidian Vault";
        static constexpr char vaultSubtitle[] = "Choose the folder where your Obsidian notes are stored";
        static constexpr char vaultCaption[]
            = "This is where Mirvale will create new notes and search for existing ones";
        static constexpr char templatesTitle[] = "Templates Folder (Optional)";
        static constexpr char templatesSubtitle[] = "Sync your Obsidian templates";
        static constexpr char templatesCaption[] = "Templates will automatically sync and appear in the app";
        static constexpr char noFolder[] = "No folder selected";
        static constexpr char choose[] = "Choose...";
    };

    explicit FolderStep(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    // Empty shows the placeholder.
    void setPath(const QString &path);
    TextView *pathLabel() const { return m_path; }
    SecondaryButton *chooseButton() const { return m_choose; }
    TextView *caption() const { return m_caption; }

Q_SIGNALS:
    void chooseRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    Kind m_kind;
    SymbolView *m_folderIcon = nullptr;
    TextView *m_path;
    SecondaryButton *m_choose;
    TextView *m_caption;
};
