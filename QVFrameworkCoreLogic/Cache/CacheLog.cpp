#include "QVFrameworkCoreLogic/Cache/CacheLog.h"

#include "Platform/OSLog/Logger.h"
#include "QVFrameworkCoreLogic/SQLite/DefaultSQLiteDatabase.h"

#include <sqlite3.h>

namespace QVFrameworkCoreLogic::CacheLog {

void error(std::string_view message)
{
    // Texts of our own making with paths and causes only: public, so that a user's log shows them.
    // Never destroyed: the cache's queue may still report while the process exits.
    static const auto* logger = new OSLog::Logger(std::string(subsystem), std::string(category));
    logger->log(OSLog::LogType::error, message, OSLog::Privacy::public_);
}

std::string causeOf(const std::exception& failure)
{
    int code = 0;
    if (const auto* statement
        = dynamic_cast<const DefaultSQLiteDatabase::PreparedStatement::Error*>(&failure))
        code = statement->resultCode();
    else if (const auto* database = dynamic_cast<const DefaultSQLiteDatabase::Error*>(&failure))
        code = database->resultCode();
    if (code == 0)
        return failure.what();
    return std::string(sqlite3_errstr(code)) + " (SQLite result " + std::to_string(code) + ")";
}

} // namespace QVFrameworkCoreLogic::CacheLog
