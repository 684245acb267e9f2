#include "index/store/CjkBigramTokenizer.h"

#include "index/store/Fts5Api.h"

#include <new>

#include <sqlite3.h>

namespace {

using TokenCallback = int (*)(void *, int, const char *, int, int, int);

struct Range {
    char32_t first;
    char32_t last;
};

// Scripts written without spaces between words. The punctuation of these blocks (the ideographic full
// stop and comma, the brackets, the katakana middle dot) stays out, so unicode61 drops it as it does.
constexpr Range unspacedScripts[] = {
    {0x1100, 0x11FF}, // Hangul Jamo
    {0x2E80, 0x2FDF}, // CJK and Kangxi radicals
    {0x3005, 0x3007}, // iteration mark, closing mark, ideographic zero
    {0x3021, 0x3029}, // Hangzhou numerals
    {0x3031, 0x3035}, // vertical kana repeat marks
    {0x3038, 0x303C}, {0x3041, 0x309F}, // Hiragana
    {0x30A1, 0x30FA}, // Katakana
    {0x30FC, 0x30FF}, // prolonged sound mark, iteration marks, digraph
    {0x3131, 0x318E}, // Hangul compatibility Jamo
    {0x31F0, 0x31FF}, // Katakana phonetic extensions
    {0x3400, 0x4DBF}, // CJK extension A
    {0x4E00, 0x9FFF}, // CJK unified ideographs
    {0xA960, 0xA97F}, // Hangul Jamo extended A
    {0xAC00, 0xD7A3}, // Hangul syllables
    {0xD7B0, 0xD7FF}, // Hangul Jamo extended B
    {0xF900, 0xFAFF}, // CJK compatibility ideographs
    {0xFF66, 0xFF9F}, // halfwidth Katakana
    {0xFFA0, 0xFFDC}, // halfwidth Hangul
    {0x1B000, 0x1B16F}, // kana supplement and extensions
    {0x20000, 0x3134F}, // CJK extensions B to G
};

bool isUnspaced(char32_t c)
{
    for (const Range &range : unspacedScripts) {
        if (c < range.first)
            return false;
        if (c <= range.last)
            return true;
    }
    return false;
}

// Marks that belong to the character before them: the combining voiced sound marks and the variation
// selectors that pick an ideograph's form. A token never ends between a character and its mark.
bool joinsPrevious(char32_t c)
{
    return c == 0x3099 || c == 0x309A || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

// Every code point these scripts use is encoded in three or four bytes, so shorter sequences are never
// decoded. Returns the sequence's length, or 0 for bytes that do not start one.
int decode(const unsigned char *text, int at, int size, char32_t &codePoint)
{
    const unsigned char lead = text[at];
    const int length = lead >= 0xF0 ? 4 : 3;
    if (lead < 0xE0 || lead > 0xF4 || at + length > size)
        return 0;
    char32_t value = lead & (length == 3 ? 0x0F : 0x07);
    for (int i = 1; i < length; ++i) {
        const unsigned char next = text[at + i];
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    codePoint = value;
    return length;
}

struct Tokenizer {
    fts5_tokenizer spaced {};
    Fts5Tokenizer *spacedInstance = nullptr;
};

// unicode61 tokenises a piece of the text as if it were the whole; its offsets are moved to the text's.
struct ShiftedContext {
    void *context;
    TokenCallback token;
    int shift;
};

int shiftedToken(void *pointer, int flags, const char *token, int size, int start, int end)
{
    const auto *shifted = static_cast<ShiftedContext *>(pointer);
    return shifted->token(shifted->context, flags, token, size, start + shifted->shift, end + shifted->shift);
}

int tokenizeSpaced(
    const Tokenizer &tokenizer, void *context, int flags, const char *text, int begin, int end, TokenCallback token)
{
    if (begin == end)
        return SQLITE_OK;
    if (begin == 0)
        return tokenizer.spaced.xTokenize(tokenizer.spacedInstance, context, flags, text, end, token);
    ShiftedContext shifted {context, token, begin};
    return tokenizer.spaced.xTokenize(
        tokenizer.spacedInstance, &shifted, flags, text + begin, end - begin, shiftedToken);
}

// One run of unspaced characters, from `at`; returns SQLite's code and leaves `at` past the run.
int tokenizeRun(void *context, bool query, const char *text, int &at, int size, TokenCallback token)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    int previousStart = -1;
    int previousEnd = -1;
    int rc = SQLITE_OK;
    while (at < size && rc == SQLITE_OK) {
        char32_t codePoint = 0;
        const int length = decode(bytes, at, size, codePoint);
        if (length == 0 || !isUnspaced(codePoint))
            break;
        int end = at + length;
        while (end < size) {
            char32_t mark = 0;
            const int markLength = decode(bytes, end, size, mark);
            if (markLength == 0 || !joinsPrevious(mark))
                break;
            end += markLength;
        }
        if (previousStart >= 0) {
            const int bigramSize = end - previousStart;
            if (query) {
                rc = token(context, 0, text + previousStart, bigramSize, previousStart, end);
            } else {
                rc = token(context, 0, text + previousStart, previousEnd - previousStart, previousStart, previousEnd);
                if (rc == SQLITE_OK)
                    rc = token(context, FTS5_TOKEN_COLOCATED, text + previousStart, bigramSize, previousStart, end);
            }
        }
        previousStart = at;
        previousEnd = end;
        at = end;
    }
    if (rc == SQLITE_OK && previousStart >= 0)
        rc = token(context, 0, text + previousStart, previousEnd - previousStart, previousStart, previousEnd);
    return rc;
}

int tokenize(Fts5Tokenizer *instance, void *context, int flags, const char *text, int size, TokenCallback token)
{
    const auto &tokenizer = *reinterpret_cast<const Tokenizer *>(instance);
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    const bool query = (flags & FTS5_TOKENIZE_QUERY) != 0;
    int spacedStart = 0;
    int at = 0;
    while (at < size) {
        // Latin and the other alphabets stay below 0xE1 (U+1000) and cost one comparison a byte.
        if (bytes[at] < 0xE1) {
            ++at;
            continue;
        }
        char32_t codePoint = 0;
        const int length = decode(bytes, at, size, codePoint);
        if (length == 0 || !isUnspaced(codePoint)) {
            at += length == 0 ? 1 : length;
            continue;
        }
        int rc = tokenizeSpaced(tokenizer, context, flags, text, spacedStart, at, token);
        if (rc == SQLITE_OK)
            rc = tokenizeRun(context, query, text, at, size, token);
        if (rc != SQLITE_OK)
            return rc;
        spacedStart = at;
    }
    return tokenizeSpaced(tokenizer, context, flags, text, spacedStart, size, token);
}

int create(void *api, const char **arguments, int count, Fts5Tokenizer **created)
{
    auto *fts5 = static_cast<fts5_api *>(api);
    auto *tokenizer = new (std::nothrow) Tokenizer;
    if (!tokenizer)
        return SQLITE_NOMEM;
    void *spacedData = nullptr;
    int rc = fts5->xFindTokenizer(fts5, "unicode61", &spacedData, &tokenizer->spaced);
    if (rc == SQLITE_OK)
        rc = tokenizer->spaced.xCreate(spacedData, arguments, count, &tokenizer->spacedInstance);
    if (rc != SQLITE_OK) {
        delete tokenizer;
        return rc;
    }
    *created = reinterpret_cast<Fts5Tokenizer *>(tokenizer);
    return SQLITE_OK;
}

void destroy(Fts5Tokenizer *instance)
{
    auto *tokenizer = reinterpret_cast<Tokenizer *>(instance);
    tokenizer->spaced.xDelete(tokenizer->spacedInstance);
    delete tokenizer;
}

} // namespace

namespace CjkBigramTokenizer {

const char name[] = "cjk_bigram";

bool registerWith(sqlite3 *connection)
{
    fts5_api *api = Fts5Api::of(connection);
    if (!api || api->iVersion < 2)
        return false;
    fts5_tokenizer tokenizer {create, destroy, tokenize};
    return api->xCreateTokenizer(api, name, api, &tokenizer, nullptr) == SQLITE_OK;
}

} // namespace CjkBigramTokenizer
