/*
 * Binds the address of a local pointer to SELECT fts5(?1); stepping makes FTS5 fill it in, and
 * without FTS5 it stays null.
 */
#include "index/store/Fts5Api.h"

#include <sqlite3.h>

namespace Fts5Api {

fts5_api *of(sqlite3 *connection)
{
    fts5_api *api = nullptr;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(connection, "SELECT fts5(?1)", -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_pointer(statement, 1, static_cast<void *>(&api), "fts5_api_ptr", nullptr);
        sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    return api;
}

} // namespace Fts5Api
