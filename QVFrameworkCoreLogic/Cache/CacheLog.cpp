/*
 * Reports cache errors under the cache's log category and turns an exception into readable text,
 * preferring SQLite's wording for a result code.
 */
#include "QVFrameworkCoreLogic/Cache/CacheLog.h"

#include "QVFrameworkCoreLogic/SQLite/DefaultSQLiteDatabase.h"

#include <sqlite3.h>

namespace QVFrameworkCoreLogic::CacheLog {

void error(std::string_view message)
{
    CoreLogicLog::error(category, message);
}

std::string causeOf(const std::exception& failure)
{
    int code = 0;
    if (const auto* statement
        = dynamic_cast<const DefaultSQLiteDatabase::PreparedStatement::Error*>(&failure))
        code = statement->resultCode();
    else if (const auto* database = dynamic_cast<const DefaultSQLiteDatabase::Error*>(&failure))
        code = database->resultCode();
    // Zero means no SQLite code was found; otherwise 13, for example, gives "database or disk is
    // full (SQLite result 13)".
    if (code == 0)
        return failure.what();
    return std::string(sqlite3_errstr(code)) + " (SQLite result " + std::to_string(code) + ")";
}

} // namespace QVFrameworkCoreLogic::CacheLog
