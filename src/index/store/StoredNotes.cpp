/*
 * Loads the stored notes into a map keyed by their decoded path, in one pass over a single
 * statement. A row id and path are set for each row; the rest of the metadata follows only when
 * the row has a complete stat signature. The result is all or nothing: a failed prepare or step
 * gives an empty map.
 */
#include "index/store/StoredNotes.h"

#include "index/store/IndexSchema.h"
#include "index/store/SqliteConnection.h"
#include "index/text/FileNameCodec.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <sqlite3.h>

namespace {

// Column numbers of storedNotesStatement, counted from 0; the order here must follow its SELECT
// list.
enum Column { id, path, title, tagsJson, fileSize, contentHash, modificationNs, changeNs, inode, device };

// Text that is not a JSON array gives an empty set.
QSet<QString> tags(QByteArrayView json)
{
    QSet<QString> set;
    const QJsonArray array = QJsonDocument::fromJson(json.toByteArray()).array();
    for (const QJsonValue &tag : array)
        set.insert(tag.toString());
    return set;
}

} // namespace

namespace StoredNotes {

QHash<QString, StoredNote> read(const SqliteConnection &connection)
{
    QHash<QString, StoredNote> notes;
    SqliteStatement rows(connection, IndexSchema::storedNotesStatement);
    if (!rows.isValid())
        return notes;
    int result = SQLITE_ROW;
    while ((result = rows.step()) == SQLITE_ROW) {
        StoredNote note;
        note.rowId = rows.columnInt64(id);
        FileMetadata &metadata = note.metadata;
        metadata.url = FileNameCodec::decode(rows.columnBytes(path));
        // One null among the four is enough to make the row count as unsigned.
        note.hasSignature = !rows.columnIsNull(modificationNs) && !rows.columnIsNull(changeNs)
            && !rows.columnIsNull(inode) && !rows.columnIsNull(device);
        if (note.hasSignature) {
            StatSignature &signature = metadata.statSignature;
            signature.modificationNs = rows.columnInt64(modificationNs);
            signature.changeNs = rows.columnInt64(changeNs);
            signature.size = rows.columnInt64(fileSize);
            // SQLite integers are signed, so a value with the top bit set is read as negative; the
            // cast restores the same 64 bits, -1 becoming 18446744073709551615.
            signature.inode = quint64(rows.columnInt64(inode));
            signature.device = quint64(rows.columnInt64(device));
            // Only trusted signatures are stored.
            signature.trusted = true;
            metadata.modificationDate = signature.modificationDate();
            metadata.fileSize = signature.size;
            metadata.title = rows.columnText(title);
            metadata.contentHash = rows.columnText(contentHash);
            // The maps take the two tag sets together; the store keeps only their union.
            metadata.frontmatterTags = tags(rows.columnBytes(tagsJson));
        }
        notes.insert(metadata.url, std::move(note));
    }
    // A map cut short by an error would look like a store without the remaining notes, so the rows
    // read so far are dropped.
    if (result != SQLITE_DONE)
        return {};
    return notes;
}

} // namespace StoredNotes
