#pragma once
// The rows a build finds in the store, read back so that a note whose file is unchanged since its row was
// written keeps that row and is not read again: each row's id, and the note as the maps take it (without
// its texts) with the stat(2) signature it was read with, when that signature was trusted.
#include "index/FileMetadata.h"

#include <QHash>
#include <QString>

class SqliteConnection;

struct StoredNote {
    qint64 rowId = 0;
    // Filled only when the row has a signature; without one the row cannot be kept.
    FileMetadata metadata;
    bool hasSignature = false;
};

namespace StoredNotes {

// Path to stored note; empty when the store cannot be read.
QHash<QString, StoredNote> read(const SqliteConnection &connection);

} // namespace StoredNotes
