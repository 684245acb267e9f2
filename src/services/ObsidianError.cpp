/*
 * Pairs a failure case with the path concerned and turns both into text for the user; with no
 * folder set, the message names no path.
 */
#include "ObsidianError.h"

ObsidianError::ObsidianError(Case errorCase, QString path)
    : m_case(errorCase)
    , m_path(std::move(path))
{
}

QString ObsidianError::description() const
{
    switch (m_case) {
    case folderNotFound:
        return QStringLiteral("The Obsidian folder does not exist: ") + m_path;
    case invalidPath:
        return QStringLiteral("The path is not a directory: ") + m_path;
    case noFolderPath:
        break;
    }
    return QStringLiteral("Please set the Obsidian folder path in Settings.");
}
