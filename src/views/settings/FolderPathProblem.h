#pragma once
// What is wrong with a typed folder path, in the words the folder fields show under themselves.
#include <QString>

class FolderPathProblem {
public:
    struct Texts {
        static constexpr char folderMissing[] = "This folder does not exist";
        static constexpr char notAFolder[] = "This path is not a folder";
    };

    // Empty for an empty path and for an existing folder ("~" being the home folder).
    static QString of(const QString &path);
};
