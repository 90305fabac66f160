#pragma once

#include "Platform/Swift/CHandle.h"

#include <sqlite3.h>

namespace Swift {

// An SQLite connection and a prepared statement (see CHandle.h). A connection is closed with
// sqlite3_close_v2: one let go of while a statement of it is still prepared closes when that
// statement is finalized, instead of failing with SQLITE_BUSY.
using SQLiteDatabaseHandle = CHandle<sqlite3, sqlite3_close_v2>;
using SQLiteStatementHandle = CHandle<sqlite3_stmt, sqlite3_finalize>;

} // namespace Swift
