#pragma once
// The "Obsidian Vault" settings screen: the vault folder, stored at every keystroke, and the
// state of the search index over it with a rebuild. A typed folder is built only once its
// text has stayed unchanged for a moment and names an existing folder, so that the prefixes
// typed on the way ("/", "/home") are never built; Browse and Rebuild Index build at once.
#include "index/build/IndexBuildJob.h"
#include "views/settings/SettingsCardScreen.h"

#include <QTimer>

class ActivitySpinner;
class BorderlessButton;
class CustomTextFieldWithButton;
class FolderChooser;
class IndexStatusBadge;
class SettingsService;
class SettingsWriteNotice;
class TagIndexService;
class TextView;

class ObsidianVaultSettingsView : public SettingsCardScreen {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds typedPathBuildDelay {800};

    struct Texts {
        static constexpr char title[] = "Obsidian Vault";
        static constexpr char fieldTitle[] = "Vault Path";
        static constexpr char placeholder[] = "Path to Obsidian vault folder";
        static constexpr char browse[] = "Browse";
        static constexpr char help[]
            = "Select the folder where your Obsidian vault is located. New notes will be created in this folder.";
        static constexpr char chooserPrompt[] = "Select Obsidian Vault Folder";
        static constexpr char searchIndex[] = "Search Index";
        static constexpr char indexing[] = "Indexing %1 of %2 files...";
        static constexpr char rebuild[] = "Rebuild Index";
        static constexpr char notBuilt[] = "Index not built. Build the index to enable fast search.";
        static constexpr char lastUpdated[] = "Index last updated ";
        static constexpr char ready[] = "Index is ready";
        static constexpr char error[] = "Error: ";
    };

    ObsidianVaultSettingsView(
        SettingsService &settings, TagIndexService &tagIndex, FolderChooser &folderChooser, QWidget *parent = nullptr);
    ~ObsidianVaultSettingsView() override;

    CustomTextFieldWithButton *folderField() const { return m_field; }
    // Says why the shown path cannot be built; hidden while the path is a folder or empty.
    TextView *folderProblem() const { return m_folderProblem; }
    SettingsWriteNotice *writeNotice() const { return m_writeNotice; }
    QWidget *indexBlock() const { return m_indexBlock; }
    TextView *indexLine() const { return m_indexLine; }
    BorderlessButton *rebuildButton() const { return m_rebuild; }
    IndexStatusBadge *statusBadge() const { return m_badge; }
    bool isBuildPending() const { return m_settleTimer.isActive() && m_buildWhenSettled; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The change rule; a typed text waits to settle, a chosen or loaded one is taken at once.
    void setObsidianFolderPath(const QString &path, bool buildAtOnce);
    void selectObsidianFolder();
    void rebuild();
    // Rebuild Index rewrites every row; a folder chosen keeps the rows of unchanged notes.
    void buildIfFolder(const QString &path, IndexBuildJob::Rows rows = IndexBuildJob::Rows::keepUnchanged);
    void showFolderProblem(const QString &path);
    void refreshIndexSection();
    QString indexStatusText() const;

    SettingsService &m_settings;
    TagIndexService &m_tagIndex;
    FolderChooser &m_folderChooser;
    IndexStatusBadge *m_badge;
    CustomTextFieldWithButton *m_field;
    TextView *m_folderProblem;
    SettingsWriteNotice *m_writeNotice;
    QWidget *m_divider;
    QWidget *m_indexBlock;
    ActivitySpinner *m_spinner;
    TextView *m_indexLine;
    BorderlessButton *m_rebuild;
    QString m_obsidianFolderPath;
    // Runs from each keystroke until the text has settled.
    QTimer m_settleTimer;
    bool m_buildWhenSettled = false;
    bool m_loaded = false;
};
