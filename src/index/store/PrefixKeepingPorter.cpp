/*
 * Wraps FTS5's own porter tokenizer in one that takes its name and treats only prefix queries
 * differently. registerWith keeps the built-in tokenizer in a Registration, which FTS5 hands to
 * create for each new tokenizer and releases through forget. create sets up two instances, porter
 * and the parent whose tokens it stems. tokenize sends ordinary text straight to porter, but runs
 * a prefix text through both and merges their last tokens.
 */
#include "index/store/PrefixKeepingPorter.h"

#include "index/store/Fts5Api.h"

#include <new>
#include <string>
#include <vector>

#include <sqlite3.h>

namespace {

const char name[] = "porter";
// Porter's own default parent; another one here could cut the text into different tokens.
const char defaultParent[] = "unicode61";

// FTS5's porter tokenizer, found before this one takes its name.
struct Registration {
    fts5_api *api = nullptr;
    fts5_tokenizer porter {};
    void *porterData = nullptr;
};

// FTS5 sees this only as an opaque Fts5Tokenizer, hence the casts. Both instances start null, so
// that destroy can take down one that create left half built.
struct Tokenizer {
    fts5_tokenizer porter {};
    Fts5Tokenizer *porterInstance = nullptr;
    // The tokenizer porter stems the tokens of: the same one, asked without stemming.
    fts5_tokenizer parent {};
    Fts5Tokenizer *parentInstance = nullptr;
};

struct Token {
    int flags = 0;
    std::string text;
    int start = 0;
    int end = 0;
};

// Gathers tokens into the vector passed as context. The exception is caught here because it must
// not travel through SQLite's C code.
int collect(void *context, int flags, const char *text, int size, int start, int end)
{
    try {
        static_cast<std::vector<Token> *>(context)->push_back({flags, std::string(text, size_t(size)), start, end});
    } catch (const std::bad_alloc &) {
        return SQLITE_NOMEM;
    }
    return SQLITE_OK;
}

using TokenCallback = int (*)(void *, int, const char *, int, int, int);

int tokenize(Fts5Tokenizer *instance, void *context, int flags, const char *text, int size, TokenCallback token)
{
    const auto &tokenizer = *reinterpret_cast<const Tokenizer *>(instance);
    if (!(flags & FTS5_TOKENIZE_PREFIX))
        return tokenizer.porter.xTokenize(tokenizer.porterInstance, context, flags, text, size, token);
    // Only the last token of the text is the prefix; the words before it are whole and stemmed. The
    // prefix's stem stays as an alternative, so that "enjoy*" still finds "enjoys" (stored as "enjoi").
    std::vector<Token> stemmed;
    std::vector<Token> unstemmed;
    int rc = tokenizer.porter.xTokenize(tokenizer.porterInstance, &stemmed, flags, text, size, collect);
    if (rc == SQLITE_OK)
        rc = tokenizer.parent.xTokenize(tokenizer.parentInstance, &unstemmed, flags, text, size, collect);
    if (rc != SQLITE_OK)
        return rc;
    // Both lists come from the same text, so equal sizes let them be matched by position. For "big
    // aqvoy" as a prefix, "big, aqvoi" becomes "big, aqvoy, aqvoi". When the last tokens agree or
    // the sizes differ, porter's tokens go out as they are.
    if (!stemmed.empty() && stemmed.size() == unstemmed.size() && stemmed.back().text != unstemmed.back().text) {
        Token stem = stemmed.back();
        // Colocated puts the stem at the position of the token before it; without the flag it
        // would count as a further word of the phrase.
        stem.flags |= FTS5_TOKEN_COLOCATED;
        stemmed.back() = unstemmed.back();
        stemmed.push_back(std::move(stem));
    }
    for (const Token &piece : stemmed) {
        rc = token(context, piece.flags, piece.text.data(), int(piece.text.size()), piece.start, piece.end);
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

void destroy(Fts5Tokenizer *instance)
{
    auto *tokenizer = reinterpret_cast<Tokenizer *>(instance);
    if (tokenizer->porterInstance)
        tokenizer->porter.xDelete(tokenizer->porterInstance);
    if (tokenizer->parentInstance)
        tokenizer->parent.xDelete(tokenizer->parentInstance);
    delete tokenizer;
}

int create(void *data, const char **arguments, int count, Fts5Tokenizer **created)
{
    const auto *registration = static_cast<const Registration *>(data);
    auto *tokenizer = new (std::nothrow) Tokenizer;
    if (!tokenizer)
        return SQLITE_NOMEM;
    tokenizer->porter = registration->porter;
    int rc = tokenizer->porter.xCreate(registration->porterData, arguments, count, &tokenizer->porterInstance);
    void *parentData = nullptr;
    if (rc == SQLITE_OK)
        rc = registration->api->xFindTokenizer(
            registration->api, count > 0 ? arguments[0] : defaultParent, &parentData, &tokenizer->parent);
    // The first argument names the parent and the rest are the parent's own: "unicode61
    // remove_diacritics 2" gives a count of 3, of which the parent gets 2.
    if (rc == SQLITE_OK)
        rc = tokenizer->parent.xCreate(
            parentData, count > 0 ? arguments + 1 : arguments, count > 0 ? count - 1 : 0, &tokenizer->parentInstance);
    if (rc != SQLITE_OK) {
        destroy(reinterpret_cast<Fts5Tokenizer *>(tokenizer));
        return rc;
    }
    *created = reinterpret_cast<Fts5Tokenizer *>(tokenizer);
    return SQLITE_OK;
}

// FTS5 owns the Registration once xCreateTokenizer has succeeded; until then registerWith deletes
// it itself.
void forget(void *data)
{
    delete static_cast<Registration *>(data);
}

} // namespace

namespace PrefixKeepingPorter {

bool registerWith(sqlite3 *connection)
{
    fts5_api *api = Fts5Api::of(connection);
    if (!api || api->iVersion < 2)
        return false;
    auto *registration = new (std::nothrow) Registration;
    if (!registration)
        return false;
    registration->api = api;
    // Must come before xCreateTokenizer: afterwards the name leads to this tokenizer, and create
    // would call itself.
    if (api->xFindTokenizer(api, name, &registration->porterData, &registration->porter) != SQLITE_OK) {
        delete registration;
        return false;
    }
    fts5_tokenizer tokenizer {create, destroy, tokenize};
    // FTS5 looks a name up among the newest registrations first.
    if (api->xCreateTokenizer(api, name, registration, &tokenizer, forget) != SQLITE_OK) {
        delete registration;
        return false;
    }
    return true;
}

} // namespace PrefixKeepingPorter
