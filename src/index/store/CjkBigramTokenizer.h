#pragma once
// The FTS5 tokenizer of the full-text table, "cjk_bigram": spaced scripts go through unicode61, while
// runs of Han, Hiragana, Katakana and Hangul, written without spaces between words, become one token
// per character with the bigram that starts there at the same position.
//
// In a document every character of a run is a token of its own, and the bigram of it and the next one
// is a colocated token. A query word of one character is that character; a longer one is the phrase of
// its bigrams, closed by its last character, so that a match marks exactly the word's characters.
struct sqlite3;

namespace CjkBigramTokenizer {

extern const char name[];

// Makes the tokenizer known to FTS5 on the connection; needed before its full-text table is touched.
bool registerWith(sqlite3 *connection);

} // namespace CjkBigramTokenizer
