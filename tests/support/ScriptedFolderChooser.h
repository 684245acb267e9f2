#pragma once
// A folder chooser that answers from a queue instead of showing a dialog, and remembers what
// it was asked.
#include "views/settings/FolderChooser.h"

#include <QList>

class ScriptedFolderChooser final : public FolderChooser {
public:
    // Each call takes the next answer; nothing left (or nullopt) means the user cancelled.
    QList<std::optional<QString>> answers;
    QList<FolderChooserRequest> requests;

    std::optional<QString> chooseFolder(QWidget *, const FolderChooserRequest &request) override
    {
        requests.append(request);
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }
};
