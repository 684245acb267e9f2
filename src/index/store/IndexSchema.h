#pragma once
// The SQL text of the index database: its two creation scripts and every statement the index runs.
// Values always go in as bound parameters; no statement is ever assembled from data.

// The form of the file, in its user_version: raised whenever what the tables hold changes, such as the
// tokenizer of the full-text table or what counts as a tag. A file of another form is a cache of the
// vault, rebuilt from it.
#define MIRVALE_SCHEMA_VERSION "3"

namespace IndexSchema {

extern const char basicTablesScript[];
extern const char contentTablesScript[];
// Two columns: whether the file has the form the scripts make, and how many objects it holds.
extern const char formStatement[];

extern const char saveContentStatement[];
extern const char removeFileStatement[];
extern const char searchHistoryStatement[];

// What a build needs of every stored row to keep the rows of unchanged notes.
extern const char storedNotesStatement[];

// A full build writes its rows with the full-text triggers dropped, then fills the full-text table
// with one INSERT ... SELECT of the rows it wrote and re-creates the triggers: FTS5 then writes one
// segment for the whole vault instead of one per note. The database it leaves is the one the creation
// scripts describe. A build that rewrites every row starts with beginRebuildScript; one that keeps the
// rows of unchanged notes with beginKeepingScript, then removes each stale row and its entry.
extern const char beginRebuildScript[];
extern const char beginKeepingScript[];
extern const char dropFullTextScript[];
extern const char staleEntryStatement[];
extern const char staleRowStatement[];
extern const char lastRowIdStatement[];
// The fill: the script, then the statement with the last row id kept, then the closing script.
extern const char openFillScript[];
extern const char fillStatement[];
extern const char closeFillScript[];

} // namespace IndexSchema
