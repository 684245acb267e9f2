#include "index/store/BoundedSnippet.h"

#include "index/store/Fts5Api.h"

#include <algorithm>
#include <string>
#include <vector>

#include <sqlite3.h>

namespace {

struct TokenSpan {
    int start = 0;
    int end = 0;
};

// The byte spans of the tokens from position `first` up to `last` (not included), as the table's
// tokenizer finds them in the text; colocated tokens share their position's span.
struct WindowTokens {
    int first = 0;
    int last = 0;
    int cut = 0; // tokens ending past the cut may be parts of a longer one
    int position = 0;
    bool moreFollow = false;
    std::vector<TokenSpan> spans;
};

int collectToken(void *context, int flags, const char *, int, int start, int end)
{
    auto &window = *static_cast<WindowTokens *>(context);
    if (flags & FTS5_TOKEN_COLOCATED)
        return SQLITE_OK;
    const int position = window.position++;
    if (position >= window.last || end >= window.cut) {
        window.moreFollow = true;
        return SQLITE_DONE;
    }
    if (position >= window.first)
        window.spans.push_back({start, end});
    return SQLITE_OK;
}

// The last byte that begins a UTF-8 sequence at or before `at`, so that no character is cut.
int characterBoundary(const char *text, int at)
{
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

std::string textOf(sqlite3_value *value)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return text ? std::string(text, size_t(sqlite3_value_bytes(value))) : std::string();
}

void boundedSnippet(
    const Fts5ExtensionApi *api, Fts5Context *fts, sqlite3_context *result, int count, sqlite3_value **arguments)
{
    if (count != 5) {
        sqlite3_result_error(result, "wrong number of arguments to function bounded_snippet()", -1);
        return;
    }
    const int column = sqlite3_value_int(arguments[0]);
    const std::string open = textOf(arguments[1]);
    const std::string close = textOf(arguments[2]);
    const std::string ellipsis = textOf(arguments[3]);
    const int maxTokens = std::clamp(sqlite3_value_int(arguments[4]), 1, 64);

    const char *text = nullptr;
    int size = 0;
    int rc = api->xColumnText(fts, column, &text, &size);
    if (rc != SQLITE_OK || !text) {
        sqlite3_result_error_code(result, rc == SQLITE_OK ? SQLITE_ERROR : rc);
        return;
    }

    // The matches in the column, as [first, last) token positions; the index knows them without the text.
    int instances = 0;
    rc = api->xInstCount(fts, &instances);
    std::vector<std::pair<int, int>> matches;
    for (int i = 0; rc == SQLITE_OK && i < instances; ++i) {
        int phrase = 0;
        int matchColumn = 0;
        int offset = 0;
        rc = api->xInst(fts, i, &phrase, &matchColumn, &offset);
        if (rc == SQLITE_OK && matchColumn == column)
            matches.emplace_back(offset, offset + api->xPhraseSize(fts, phrase));
    }
    if (rc != SQLITE_OK) {
        sqlite3_result_error_code(result, rc);
        return;
    }
    std::sort(matches.begin(), matches.end());

    WindowTokens window;
    window.cut
        = size <= BoundedSnippet::scannedBytes ? size + 1 : characterBoundary(text, BoundedSnippet::scannedBytes);
    if (!matches.empty()) {
        const int hit = matches.front().first;
        const int hitSize = matches.front().second - hit;
        window.first = std::max(0, hit - std::max(0, maxTokens - hitSize) / 2);
    }
    window.last = window.first + maxTokens;
    rc = api->xTokenize(fts, text, std::min(size, window.cut), &window, collectToken);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        sqlite3_result_error_code(result, rc);
        return;
    }
    window.moreFollow = window.moreFollow || window.cut <= size;
    // The first match lies beyond what is read: the excerpt is the note's opening, unmarked.
    if (window.spans.empty() && window.first > 0) {
        window = WindowTokens {0, maxTokens, window.cut, 0, false, {}};
        api->xTokenize(fts, text, std::min(size, window.cut), &window, collectToken);
        window.moreFollow = window.moreFollow || window.cut <= size;
        matches.clear();
    }
    if (window.spans.empty()) {
        sqlite3_result_text(result, "", 0, SQLITE_STATIC);
        return;
    }

    // Only the matches that reach into the window are marked.
    std::erase_if(
        matches, [&window](const auto &match) { return match.first >= window.last || match.second <= window.first; });
    std::string excerpt;
    int copied = window.first == 0 ? 0 : window.spans.front().start;
    if (window.first > 0)
        excerpt += ellipsis;
    // A match is marked from its first token to its last; overlapping matches share one mark.
    int markedUntil = -1;
    for (size_t i = 0; i < window.spans.size(); ++i) {
        const int position = window.first + int(i);
        const TokenSpan &span = window.spans[i];
        excerpt.append(text + copied, size_t(span.start - copied));
        const bool wasMarked = position < markedUntil;
        for (const auto &[first, last] : matches) {
            if (first <= position && position < last)
                markedUntil = std::max(markedUntil, last);
        }
        if (!wasMarked && position < markedUntil)
            excerpt += open;
        excerpt.append(text + span.start, size_t(span.end - span.start));
        if (position < markedUntil && (position + 1 == markedUntil || i + 1 == window.spans.size()))
            excerpt += close;
        copied = span.end;
    }
    if (window.moreFollow)
        excerpt += ellipsis;
    else
        excerpt.append(text + copied, size_t(size - copied));
    sqlite3_result_text(result, excerpt.data(), int(excerpt.size()), SQLITE_TRANSIENT);
}

} // namespace

namespace BoundedSnippet {

const char name[] = "bounded_snippet";

bool registerWith(sqlite3 *connection)
{
    fts5_api *api = Fts5Api::of(connection);
    if (!api || api->iVersion < 2)
        return false;
    return api->xCreateFunction(api, name, nullptr, boundedSnippet, nullptr) == SQLITE_OK;
}

} // namespace BoundedSnippet
