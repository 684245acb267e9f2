/*
 * Holds the SQL of the store: its schema, the statements for single rows and the scripts of a full
 * build. Outside a build, triggers on content_index keep content_fts in step with the rows. A
 * build drops the triggers, changes the rows, fills content_fts with one statement and puts the
 * triggers back. Its order is fixed: beginRebuildScript or beginKeepingScript, the row statements,
 * openFillScript, fillStatement, closeFillScript. The begin script opens the one transaction
 * around all this and the close script commits it. The table and trigger definitions are macros,
 * shared by the schema and the build scripts.
 */
#include "index/store/IndexSchema.h"

// The full-text table keeps no copy of the texts: it reads them from content_index through a view that
// gives the row's columns the table's names (the cleaned text as content, the tags JSON as tags).
#define MIRVALE_CONTENT_FTS_TABLE                                                                                      \
    "CREATE VIRTUAL TABLE IF NOT EXISTS content_fts USING fts5(\n"                                                     \
    "    path UNINDEXED,\n"                                                                                            \
    "    title,\n"                                                                                                     \
    "    content,\n"                                                                                                   \
    "    tags,\n"                                                                                                      \
    "    content = 'content_fts_source',\n"                                                                            \
    "    content_rowid = 'id',\n"                                                                                      \
    "    tokenize = 'porter cjk_bigram'\n"                                                                             \
    ");\n"

// An entry of an external-content table is removed with the values it was made from.
#define MIRVALE_REMOVE_OLD_ENTRY                                                                                       \
    "    INSERT INTO content_fts(content_fts, rowid, path, title, content, tags)\n"                                    \
    "    VALUES ('delete', old.id, old.path, old.title, old.content_cleaned, old.tags_json);\n"

// The entry's rowid is the row's id, which is how FTS5 finds the texts again through the view.
// After an update the view already shows the new values, so the old entry can be removed only with
// old.*, and that must come before the new one is added.
#define MIRVALE_CONTENT_FTS_TRIGGERS                                                                                   \
    "CREATE TRIGGER IF NOT EXISTS content_fts_insert AFTER INSERT ON content_index BEGIN\n"                            \
    "    INSERT INTO content_fts(rowid, path, title, content, tags)\n"                                                 \
    "    VALUES (new.id, new.path, new.title, new.content_cleaned, new.tags_json);\n"                                  \
    "END;\n"                                                                                                           \
    "CREATE TRIGGER IF NOT EXISTS content_fts_update AFTER UPDATE ON content_index BEGIN\n" MIRVALE_REMOVE_OLD_ENTRY   \
    "    INSERT INTO content_fts(rowid, path, title, content, tags)\n"                                                 \
    "    VALUES (new.id, new.path, new.title, new.content_cleaned, new.tags_json);\n"                                  \
    "END;\n"                                                                                                           \
    "CREATE TRIGGER IF NOT EXISTS content_fts_delete AFTER DELETE ON content_index BEGIN\n" MIRVALE_REMOVE_OLD_ENTRY   \
    "END;\n"

namespace IndexSchema {

// The source is part of the key of file_tags, so a tag found in both the frontmatter and the
// content of a file takes two rows.
const char basicTablesScript[] = "CREATE TABLE IF NOT EXISTS files (\n"
                                 "    id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                 "    path TEXT UNIQUE NOT NULL,\n"
                                 "    title TEXT NOT NULL,\n"
                                 "    modification_date INTEGER NOT NULL,\n"
                                 "    file_size INTEGER NOT NULL,\n"
                                 "    indexed_date INTEGER NOT NULL\n"
                                 ");\n"
                                 "CREATE TABLE IF NOT EXISTS tags (\n"
                                 "    id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                 "    name TEXT UNIQUE NOT NULL\n"
                                 ");\n"
                                 "CREATE TABLE IF NOT EXISTS file_tags (\n"
                                 "    file_id INTEGER NOT NULL,\n"
                                 "    tag_id INTEGER NOT NULL,\n"
                                 "    source TEXT NOT NULL CHECK (source IN ('frontmatter', 'content')),\n"
                                 "    PRIMARY KEY (file_id, tag_id, source),\n"
                                 "    FOREIGN KEY (file_id) REFERENCES files(id) ON DELETE CASCADE,\n"
                                 "    FOREIGN KEY (tag_id) REFERENCES tags(id) ON DELETE CASCADE\n"
                                 ");\n"
                                 "CREATE INDEX IF NOT EXISTS idx_tag_name ON tags(name);\n"
                                 "CREATE INDEX IF NOT EXISTS idx_file_path ON files(path);\n"
                                 "CREATE INDEX IF NOT EXISTS idx_file_mod_date ON files(modification_date);\n";

// A table changed here needs a new MIRVALE_SCHEMA_VERSION too: IF NOT EXISTS leaves a table that
// is already there as it was, and the form check compares only the version. user_version is set
// last, after everything it vouches for has been created.
const char contentTablesScript[]
    = "CREATE TABLE IF NOT EXISTS content_index (\n"
      "    id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
      "    path TEXT UNIQUE NOT NULL,\n"
      "    title TEXT NOT NULL,\n"
      "    tags_json TEXT,\n"
      "    modification_date INTEGER NOT NULL,\n"
      "    file_size INTEGER NOT NULL,\n"
      "    content_hash TEXT NOT NULL,\n"
      "    word_count INTEGER NOT NULL,\n"
      "    indexed_date INTEGER NOT NULL,\n"
      "    modification_ns INTEGER,\n"
      "    change_ns INTEGER,\n"
      "    inode INTEGER,\n"
      "    device INTEGER,\n"
      // Last, so that reading the other columns of a row never walks the pages of its text. The raw
      // text is not stored: nothing reads it.
      "    content_cleaned TEXT NOT NULL\n"
      ");\n"
      "CREATE VIEW IF NOT EXISTS content_fts_source AS\n"
      "    SELECT id, path, title, content_cleaned AS content, tags_json AS tags FROM "
      "content_index;\n" MIRVALE_CONTENT_FTS_TABLE MIRVALE_CONTENT_FTS_TRIGGERS
      "CREATE TABLE IF NOT EXISTS search_history (\n"
      "    id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
      "    query TEXT NOT NULL,\n"
      "    result_count INTEGER,\n"
      "    execution_time_ms REAL,\n"
      "    timestamp INTEGER NOT NULL\n"
      ");\n"
      "CREATE INDEX IF NOT EXISTS idx_content_path ON content_index(path);\n"
      "CREATE INDEX IF NOT EXISTS idx_content_hash ON content_index(content_hash);\n"
      "CREATE INDEX IF NOT EXISTS idx_content_mod_date ON content_index(modification_date);\n"
      "PRAGMA user_version = " MIRVALE_SCHEMA_VERSION ";\n";

// Column 0 is 1 when the file has this schema's version, else 0; column 1 counts the tables,
// indexes, views and triggers in it. A new file gives 0 and 0 and just gets its tables, 0 and 12
// means an older form to be replaced, and 1 with any count is kept. The count is what tells a new
// file from an old one.
const char formStatement[] = "SELECT (SELECT user_version FROM pragma_user_version) = " MIRVALE_SCHEMA_VERSION ",\n"
                             "    (SELECT count(*) FROM sqlite_master)";

// An upsert on path: a second save updates the row in place and so fires content_fts_update,
// leaving one row and one full-text entry for the note.
const char saveContentStatement[]
    = "INSERT INTO content_index (path, title, tags_json, modification_date, file_size, content_hash, word_count,\n"
      "    indexed_date, modification_ns, change_ns, inode, device, content_cleaned)\n"
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)\n"
      "ON CONFLICT(path) DO UPDATE SET\n"
      "    title = excluded.title,\n"
      "    content_cleaned = excluded.content_cleaned,\n"
      "    tags_json = excluded.tags_json,\n"
      "    modification_date = excluded.modification_date,\n"
      "    file_size = excluded.file_size,\n"
      "    content_hash = excluded.content_hash,\n"
      "    word_count = excluded.word_count,\n"
      "    indexed_date = excluded.indexed_date,\n"
      "    modification_ns = excluded.modification_ns,\n"
      "    change_ns = excluded.change_ns,\n"
      "    inode = excluded.inode,\n"
      "    device = excluded.device";

// The path must be encoded by FileNameCodec as it was when saved. The delete trigger removes the
// full-text entry; a path without a row deletes nothing and still succeeds.
const char removeFileStatement[] = "DELETE FROM content_index WHERE path = ?";

// The caller gives the time in seconds and stores it times 1000, so 0.25 becomes 250.0; the
// timestamp is in whole seconds since 1970.
const char searchHistoryStatement[]
    = "INSERT INTO search_history (query, result_count, execution_time_ms, timestamp) VALUES (?, ?, ?, ?)";

// Leaves out content_cleaned, so reading every row stays cheap however long the notes are. The
// last four columns are null for a row saved without a trusted signature.
const char storedNotesStatement[] = "SELECT id, path, title, tags_json, file_size, content_hash, modification_ns,\n"
                                    "    change_ns, inode, device\n"
                                    "FROM content_index";

// IMMEDIATE takes the write lock at once, so a busy store fails here and not at some later row.
// The triggers must go before the DELETE: they would write to the content_fts just dropped, and
// without them SQLite can empty the table without visiting each row.
const char beginRebuildScript[] = "BEGIN IMMEDIATE;\n"
                                  "DROP TRIGGER IF EXISTS content_fts_insert;\n"
                                  "DROP TRIGGER IF EXISTS content_fts_update;\n"
                                  "DROP TRIGGER IF EXISTS content_fts_delete;\n"
                                  "DROP TABLE IF EXISTS content_fts;\n"
                                  "DELETE FROM content_index;\n";

// Rows and full-text entries both stay. With the triggers gone, deleting a stale row does not
// remove its entry a second time, and new rows wait for the fill.
const char beginKeepingScript[] = "BEGIN IMMEDIATE;\n"
                                  "DROP TRIGGER IF EXISTS content_fts_insert;\n"
                                  "DROP TRIGGER IF EXISTS content_fts_update;\n"
                                  "DROP TRIGGER IF EXISTS content_fts_delete;\n";

// Used when more than half of the rows are stale: of 100 rows, 51 stale ones drop the table, while
// 50 are removed one by one. The fill then starts from id 0, so the kept rows are indexed again as
// well.
const char dropFullTextScript[] = "DROP TABLE IF EXISTS content_fts;\n";
// Takes the values from the row itself, so it must run before staleRowStatement deletes that row.
// An id without a row selects nothing and removes nothing.
const char staleEntryStatement[]
    = "INSERT INTO content_fts(content_fts, rowid, path, title, content, tags)\n"
      "    SELECT 'delete', id, path, title, content_cleaned, tags_json FROM content_index WHERE id = ?1";
const char staleRowStatement[] = "DELETE FROM content_index WHERE id = ?1";
// Read before the stale rows are deleted. With ids 1, 2 and 5 it gives 5, and AUTOINCREMENT
// numbers new rows from 6 even once row 5 is gone. An empty table gives 0, so that the fill takes
// every row.
const char lastRowIdStatement[] = "SELECT coalesce(max(id), 0) FROM content_index";

// FTS5 keeps 1 MB of pending terms by default, so the fill would write a segment per megabyte and
// merge them again and again. With room for the whole vault's terms it writes one segment. The
// setting is a row of content_fts_config; it goes again, so the table keeps the rows it was made with.
const char openFillScript[]
    = MIRVALE_CONTENT_FTS_TABLE "INSERT INTO content_fts(content_fts, rank) VALUES ('hashsize', 67108864);\n";
// Rows up to ?1 must already have their entries, and rows after it none. A note read anew must
// therefore have had its old row removed as stale: otherwise the upsert keeps the old id, the fill
// passes over it and the entry still describes the old text.
const char fillStatement[] = "INSERT INTO content_fts(rowid, path, title, content, tags)\n"
                             "    SELECT id, path, title, content_cleaned, tags_json FROM content_index WHERE id > ?1";
// The triggers return only after the fill, in the same transaction, so no later save can find the
// table without them. COMMIT comes last: if a statement before it fails, the transaction is still
// open and ContentRebuild::fail() rolls it back.
const char closeFillScript[]
    = "DELETE FROM content_fts_config WHERE k = 'hashsize';\n" MIRVALE_CONTENT_FTS_TRIGGERS "COMMIT;\n";

} // namespace IndexSchema
