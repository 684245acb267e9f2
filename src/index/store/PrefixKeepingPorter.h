#pragma once
// The "porter" tokenizer of the full-text table, registered on each connection in place of SQLite's
// own: documents and query words get the same stems as before, so a stored table reads the same, but
// the prefix of a prefix query ("aqvoy*") is looked up as typed too. Stemmed alone, it became "aqvoi"
// and missed every word that begins with what the user typed.
struct sqlite3;

namespace PrefixKeepingPorter {

// Needs FTS5's own porter tokenizer; false when it is missing or the registration fails.
bool registerWith(sqlite3 *connection);

} // namespace PrefixKeepingPorter
