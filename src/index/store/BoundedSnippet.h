#pragma once
// The FTS5 function "bounded_snippet", snippet() for a note too large to be read whole at every search:
// its excerpt is taken from the first scannedBytes of the column only. It takes snippet()'s arguments
// (the table, the column, the two marks, the ellipsis and the most tokens) and marks the matches of
// the first match's window; a note whose matches all lie further in gets its opening as the excerpt.
struct sqlite3;

namespace BoundedSnippet {

extern const char name[];

// Notes up to this size are excerpted by snippet() itself, as their whole text costs little.
constexpr int wholeTextBytes = 256 * 1024;
// How much of a larger note's text is read for the excerpt.
constexpr int scannedBytes = 256 * 1024;

// Makes the function known to FTS5 on the connection.
bool registerWith(sqlite3 *connection);

} // namespace BoundedSnippet
