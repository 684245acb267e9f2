#pragma once
// The FTS5 interface of a SQLite connection, through which the index adds its tokenizer and functions.
struct sqlite3;
struct fts5_api;

namespace Fts5Api {

// Null when the library has no FTS5.
fts5_api *of(sqlite3 *connection);

} // namespace Fts5Api
