#pragma once

#include "QVFrameworkCoreLogic/SQLite/SQLiteColumn.h"
#include "QVFrameworkCoreLogic/SQLite/SQLiteRow.h"
#include "QVFrameworkCoreLogic/SQLite/SQLiteValue.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace QVFrameworkCoreLogic {

// One compiled statement. The operations that return the statement return the receiver itself, so
// calls chain: statement.bind(a).bind(b).execute().finalize().
class SQLitePreparedStatement {
public:
    virtual ~SQLitePreparedStatement() = default;

    // Binds at the running position (1 first), then moves the position on, whether or not it worked.
    virtual SQLitePreparedStatement& bind(const SQLiteValue& value) = 0;
    // Binds at the given position (1 is the first parameter); the running position stays.
    virtual SQLitePreparedStatement& bind(const SQLiteValue& value, std::int32_t position) = 0;
    // Steps once; anything but the end of the statement (a row included) is an error.
    virtual SQLitePreparedStatement& execute() = 0;

    // The next row of the results; none at their end.
    template<SQLiteColumn Column> std::optional<SQLiteRow<Column>> firstRow()
    {
        if (auto values = readFirstRow())
            return SQLiteRow<Column>(std::move(*values));
        return std::nullopt;
    }
    // Every remaining row, in order; an error while reading any of them drops them all.
    template<SQLiteColumn Column> std::vector<SQLiteRow<Column>> allRows()
    {
        std::vector<SQLiteRow<Column>> rows;
        for (auto& values : readAllRows())
            rows.emplace_back(std::move(values));
        return rows;
    }

    // Releases the compiled statement; afterwards every other operation fails. Never fails itself.
    virtual void finalize() noexcept = 0;

    // Starts the statement over so that it can run again: the step position goes back to the start,
    // the bindings are cleared and the running position is 1 again. A connection keeps statements it
    // runs often and resets them between uses instead of compiling them each time.
    virtual void reset() = 0;

protected:
    virtual std::optional<SQLiteRowValues> readFirstRow() = 0;
    virtual std::vector<SQLiteRowValues> readAllRows() = 0;
};

} // namespace QVFrameworkCoreLogic
