#pragma once

#include "QVFrameworkCoreLogic/SQLite/SQLitePreparedStatement.h"
#include "QVFrameworkCoreLogic/SQLite/SQLiteValue.h"

#include <memory>
#include <string_view>
#include <vector>

namespace QVFrameworkCoreLogic {

// One open database connection that compiles statements. A connection and its statements are used
// from one thread at a time; the caller finalizes or releases every statement before it releases the
// connection.
class SQLiteDatabase {
public:
    virtual ~SQLiteDatabase() = default;

    // Compiles the first statement of the text (the rest is ignored).
    virtual std::unique_ptr<SQLitePreparedStatement> createPreparedStatement(std::string_view text) = 0;
    // The same, with the values bound in order at positions 1, 2, ...
    virtual std::unique_ptr<SQLitePreparedStatement> createPreparedStatement(
        std::string_view text, const std::vector<SQLiteValue>& bindings)
        = 0;
};

} // namespace QVFrameworkCoreLogic
