/*
 * Answers a folder request with a modal Qt file dialog, behind the interface that callers use.
 */
#include "FolderChooser.h"

#include <QFileDialog>

namespace {

class DesktopFolderChooser final : public FolderChooser {
public:
    std::optional<QString> chooseFolder(QWidget *parent, const FolderChooserRequest &request) override
    {
        // The message is passed as the dialog's caption, which is its window title.
        QFileDialog dialog(parent, request.message);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        if (!request.prompt.isEmpty())
            dialog.setLabelText(QFileDialog::Accept, request.prompt);
        // An accepted dialog with an empty selection counts as cancelled, so constFirst() always
        // has an element to read.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }
};

} // namespace

// Created at the first call and shared until the program ends; it keeps no state between requests.
FolderChooser &FolderChooser::standard()
{
    static DesktopFolderChooser chooser;
    return chooser;
}
