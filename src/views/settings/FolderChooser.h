#pragma once
// Asks the user for one folder. The settings screens and the first-run wizard go through this
// seam, so that tests answer with a folder of their own instead of blocking on a modal dialog.
#include <QString>
#include <optional>

class QWidget;

struct FolderChooserRequest {
    // The text above the folder list; empty leaves the dialog's own.
    QString message;
    // The label of the accepting button; empty leaves the dialog's own.
    QString prompt;
};

class FolderChooser {
public:
    virtual ~FolderChooser() = default;

    // The chosen folder's path, or nothing when the user cancelled.
    virtual std::optional<QString> chooseFolder(QWidget *parent, const FolderChooserRequest &request) = 0;

    // The desktop's folder dialog (the portal's chooser where the desktop offers one).
    static FolderChooser &standard();
};
