#pragma once

#include "Platform/Foundation/Coding/Data.h"
#include "QVFrameworkCoreLogic/SQLite/SQLiteColumn.h"
#include "QVFrameworkCoreLogic/SQLite/SQLiteValue.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace QVFrameworkCoreLogic {

// A result row's values by column name. The row holds every column of the result; the column type
// only serves the look-ups.
using SQLiteRowValues = std::map<std::string, SQLiteValue, std::less<>>;

template<SQLiteColumn Column> class SQLiteRow {
public:
    explicit SQLiteRow(SQLiteRowValues values)
        : m_values(std::move(values))
    { }

    const SQLiteRowValues& values() const noexcept { return m_values; }

    // The column's value; none when the row has no such column.
    std::optional<SQLiteValue> operator[](const Column& column) const
    {
        if (const SQLiteValue* value = find(column))
            return *value;
        return std::nullopt;
    }

    // The payload when the column is present and of that case; no conversion between cases.
    std::optional<std::int32_t> int32(const Column& column) const
    {
        const SQLiteValue* value = find(column);
        return value ? value->asInt32() : std::nullopt;
    }
    std::optional<std::string> string(const Column& column) const
    {
        const SQLiteValue* value = find(column);
        return value ? value->asString() : std::nullopt;
    }
    std::optional<Foundation::Data> data(const Column& column) const&
    {
        const SQLiteValue* value = find(column);
        return value ? value->asData() : std::nullopt;
    }
    // From a row about to go: the bytes are moved out, not copied.
    std::optional<Foundation::Data> data(const Column& column) &&
    {
        auto found = m_values.find(std::string_view(column.name()));
        return found == m_values.end() ? std::nullopt : std::move(found->second).asData();
    }
    std::optional<double> double_(const Column& column) const
    {
        const SQLiteValue* value = find(column);
        return value ? value->asDouble() : std::nullopt;
    }

private:
    const SQLiteValue* find(const Column& column) const
    {
        auto found = m_values.find(std::string_view(column.name()));
        return found == m_values.end() ? nullptr : &found->second;
    }

    SQLiteRowValues m_values;
};

} // namespace QVFrameworkCoreLogic
