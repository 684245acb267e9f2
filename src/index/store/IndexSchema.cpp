#include "index/store/IndexSchema.h"

#define MIRVALE_CONTENT_FTS_TABLE                                                                                      \
    "CREATE VIRTUAL TABLE IF NOT EXISTS content_fts USING fts5(\n"                                                     \
    "    path UNINDEXED,\n"                                                                                            \
    "    title,\n"                                                                                                     \
    "    content,\n"                                                                                                   \
    "    tags,\n"                                                                                                      \
    "    tokenize = 'porter cjk_bigram'\n"                                                                             \
    ");\n"

#define MIRVALE_CONTENT_FTS_TRIGGERS                                                                                   \
    "CREATE TRIGGER IF NOT EXISTS content_fts_insert AFTER INSERT ON content_index BEGIN\n"                            \
    "    INSERT INTO content_fts(rowid, path, title, content, tags)\n"                                                 \
    "    VALUES (new.id, new.path, new.title, new.content_cleaned, new.tags_json);\n"                                  \
    "END;\n"                                                                                                           \
    "CREATE TRIGGER IF NOT EXISTS content_fts_update AFTER UPDATE ON content_index BEGIN\n"                            \
    "    DELETE FROM content_fts WHERE rowid = old.id;\n"                                                              \
    "    INSERT INTO content_fts(rowid, path, title, content, tags)\n"                                                 \
    "    VALUES (new.id, new.path, new.title, new.content_cleaned, new.tags_json);\n"                                  \
    "END;\n"                                                                                                           \
    "CREATE TRIGGER IF NOT EXISTS content_fts_delete AFTER DELETE ON content_index BEGIN\n"                            \
    "    DELETE FROM content_fts WHERE rowid = old.id;\n"                                                              \
    "END;\n"

namespace IndexSchema {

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

const char contentTablesScript[]
    = "CREATE TABLE IF NOT EXISTS content_index (\n"
      "    id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
      "    path TEXT UNIQUE NOT NULL,\n"
      "    title TEXT NOT NULL,\n"
      "    content TEXT NOT NULL,\n"
      "    content_cleaned TEXT NOT NULL,\n"
      "    tags_json TEXT,\n"
      "    modification_date INTEGER NOT NULL,\n"
      "    file_size INTEGER NOT NULL,\n"
      "    content_hash TEXT NOT NULL,\n"
      "    word_count INTEGER NOT NULL,\n"
      "    indexed_date INTEGER NOT NULL\n"
      ");\n" MIRVALE_CONTENT_FTS_TABLE MIRVALE_CONTENT_FTS_TRIGGERS "CREATE TABLE IF NOT EXISTS search_history (\n"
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

const char formStatement[] = "SELECT (SELECT user_version FROM pragma_user_version) = " MIRVALE_SCHEMA_VERSION ",\n"
                             "    (SELECT count(*) FROM sqlite_master)";

// An upsert on path: a second save updates the row in place and so fires content_fts_update,
// leaving one row and one full-text entry for the note.
const char saveContentStatement[]
    = "INSERT INTO content_index (path, title, content, content_cleaned, tags_json, modification_date, file_size,\n"
      "    content_hash, word_count, indexed_date)\n"
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)\n"
      "ON CONFLICT(path) DO UPDATE SET\n"
      "    title = excluded.title,\n"
      "    content = excluded.content,\n"
      "    content_cleaned = excluded.content_cleaned,\n"
      "    tags_json = excluded.tags_json,\n"
      "    modification_date = excluded.modification_date,\n"
      "    file_size = excluded.file_size,\n"
      "    content_hash = excluded.content_hash,\n"
      "    word_count = excluded.word_count,\n"
      "    indexed_date = excluded.indexed_date";

const char removeFileStatement[] = "DELETE FROM content_index WHERE path = ?";

const char searchHistoryStatement[]
    = "INSERT INTO search_history (query, result_count, execution_time_ms, timestamp) VALUES (?, ?, ?, ?)";

const char beginRebuildScript[] = "BEGIN IMMEDIATE;\n"
                                  "DROP TRIGGER IF EXISTS content_fts_insert;\n"
                                  "DROP TRIGGER IF EXISTS content_fts_update;\n"
                                  "DROP TRIGGER IF EXISTS content_fts_delete;\n"
                                  "DROP TABLE IF EXISTS content_fts;\n"
                                  "DELETE FROM content_index;\n";

// FTS5 keeps 1 MB of pending terms by default, so the fill would write a segment per megabyte and
// merge them again and again. With room for the whole vault's terms it writes one segment. The
// setting is a row of content_fts_config; it goes again, so the table keeps the rows it was made with.
const char finishRebuildScript[] = MIRVALE_CONTENT_FTS_TABLE
    "INSERT INTO content_fts(content_fts, rank) VALUES ('hashsize', 67108864);\n"
    "INSERT INTO content_fts(rowid, path, title, content, tags)\n"
    "    SELECT id, path, title, content_cleaned, tags_json FROM content_index;\n"
    "DELETE FROM content_fts_config WHERE k = 'hashsize';\n" MIRVALE_CONTENT_FTS_TRIGGERS "COMMIT;\n";

} // namespace IndexSchema
