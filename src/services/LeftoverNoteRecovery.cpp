/*
 * Lists the folder once, without its subfolders, filters the entries, and renames what is left one
 * by one through NoteFileWriter, logging each result. Nothing is kept between calls, so a file
 * skipped or failed now is simply met again by the next call.
 */
#include "services/LeftoverNoteRecovery.h"

#include "common/ConsoleLog.h"
#include "common/LoggingCategories.h"
#include "services/NoteComposer.h"
#include "services/NoteFileName.h"
#include "services/NoteFileWriter.h"
#include "services/NoteWriteError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

struct Texts {
    static QString title() { return QStringLiteral("Recovered note"); }
    static QString recovered(const QString &path) { return QStringLiteral("Recovered an unsaved note as ") + path; }
    static QString notRecovered(const QString &path, const QString &reason)
    {
        return QStringLiteral("Could not recover the unsaved note %1: %2").arg(path, reason);
    }
};

} // namespace

QStringList LeftoverNoteRecovery::recover(const QString &folderPath, const QDateTime &now)
{
    QStringList recovered;
    const QFileInfoList entries = QDir(folderPath).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        // A link of that name is not a file this program wrote.
        if (!NoteFileWriter::isTemporaryFileName(entry.fileName()) || entry.isSymLink())
            continue;
        const QDateTime modified = entry.lastModified();
        // Exactly 60000 ms is old enough, 59999 is not. A modification time later than now gives a
        // negative age, so that file stays too.
        if (modified.msecsTo(now) < std::chrono::milliseconds(minimumAge).count())
            continue;
        const NoteFileName name(Texts::title(), NoteComposer::fileNameStamp(modified));
        try {
            const QString path = NoteFileWriter::moveToFreeName(folderPath, QFile::encodeName(entry.filePath()), name);
            ConsoleLog::line(lcObsidianService(), Texts::recovered(path));
            recovered.append(path);
        } catch (const NoteWriteError &error) {
            // Caught inside the loop, so one file that cannot be moved does not stop the others;
            // its path is missing from the returned list.
            ConsoleLog::line(lcObsidianService(), Texts::notRecovered(entry.filePath(), error.description()));
        }
    }
    return recovered;
}
