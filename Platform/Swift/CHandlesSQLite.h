#pragma once

#include "Platform/Swift/CHandle.h"

// SQLite's two types and their destroy functions, declared as <sqlite3.h> declares them, so that a
// header holding a handle keeps SQLite's header out of those that include it.
struct sqlite3;
struct sqlite3_stmt;
extern "C" {
int sqlite3_close_v2(sqlite3* connection);
int sqlite3_finalize(sqlite3_stmt* statement);
}

namespace Swift {

// An SQLite connection and a prepared statement (see CHandle.h). A connection is closed with
// sqlite3_close_v2: one let go of while a statement of it is still prepared closes when that
// statement is finalized, instead of failing with SQLITE_BUSY.
using SQLiteDatabaseHandle = CHandle<sqlite3, sqlite3_close_v2>;
using SQLiteStatementHandle = CHandle<sqlite3_stmt, sqlite3_finalize>;

} // namespace Swift
