#pragma once
// Writes a new note into a folder atomically without ever replacing a file: the text goes
// into a hidden temporary file first, which then takes the first free name. Nothing is
// left behind when the write fails.
#include "services/NoteFileName.h"

#include <QByteArray>
#include <QString>

class NoteFileWriter {
public:
    // Returns the path of the note written. Throws NoteWriteError.
    static QString write(const QString &folderPath, const NoteFileName &name, const QByteArray &bytes);
};
