#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace QVFrameworkCoreLogic {

// What a result row is read by: a column with a name.
template<class Column>
concept SQLiteColumn = requires(const Column& column)
{
    {
        column.name()
        } -> std::convertible_to<std::string_view>;
};

// The base of column enumerations whose raw value is a string: the name is the raw value. A derived
// enumeration declares its cases as static constants and lists them in `allCases`.
template<class Derived> class SQLiteStringColumn {
public:
    constexpr std::string_view rawValue() const noexcept { return m_rawValue; }
    constexpr std::string_view name() const noexcept { return m_rawValue; }

    // The case with that raw value, or none.
    static constexpr std::optional<Derived> fromRaw(std::string_view rawValue)
    {
        for (const Derived& column : Derived::allCases) {
            if (column.rawValue() == rawValue)
                return column;
        }
        return std::nullopt;
    }

    constexpr bool operator==(const SQLiteStringColumn& other) const noexcept
    {
        return m_rawValue == other.m_rawValue;
    }

protected:
    constexpr explicit SQLiteStringColumn(std::string_view rawValue) noexcept
        : m_rawValue(rawValue)
    { }

private:
    std::string_view m_rawValue;
};

} // namespace QVFrameworkCoreLogic

template<class Column>
requires std::derived_from<Column, QVFrameworkCoreLogic::SQLiteStringColumn<Column>>
struct std::hash<Column> {
    std::size_t operator()(const Column& column) const noexcept
    {
        return std::hash<std::string_view>()(column.rawValue());
    }
};
