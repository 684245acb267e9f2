#pragma once
// Writes a new note into a folder atomically without ever replacing a file: the text goes
// into a hidden temporary file first, which then takes the first free name. Nothing is
// left behind when the write fails; only a process killed mid-write leaves its temporary file.
#include "services/NoteFileName.h"

#include <QByteArray>
#include <QString>

class NoteFileWriter {
public:
    // Returns the path of the note written. Throws NoteWriteError.
    static QString write(const QString &folderPath, const NoteFileName &name, const QByteArray &bytes);
    // Gives a file of the folder the first free name, never replacing a file, and returns its new
    // path. Throws NoteWriteError, leaving the file where it was.
    static QString moveToFreeName(const QString &folderPath, const QByteArray &encodedPath, const NoteFileName &name);
    // Whether a file name is that of one of this writer's temporary files.
    static bool isTemporaryFileName(const QString &fileName);
};
