#pragma once

#include "Platform/Foundation/Coding/Data.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace QVFrameworkCoreLogic {

// One value bound to a statement or read from a result column: text, a real, bytes, a 32-bit integer
// or null. Two values are equal when they are of the same case with equal payloads (a NaN real equals
// nothing, not even itself); there is no conversion between cases.
class SQLiteValue {
public:
    // The cases, in order.
    enum class Case { string, double_, data, int32, null };

    static SQLiteValue string(std::string value) { return SQLiteValue(Storage(std::move(value))); }
    static SQLiteValue double_(double value) { return SQLiteValue(Storage(value)); }
    static SQLiteValue data(Foundation::Data value) { return SQLiteValue(Storage(std::move(value))); }
    static SQLiteValue int32(std::int32_t value) { return SQLiteValue(Storage(value)); }
    static SQLiteValue null() { return SQLiteValue(Storage(Null {})); }

    Case case_() const noexcept { return static_cast<Case>(m_value.index()); }
    bool isNull() const noexcept { return case_() == Case::null; }

    // The payload when the value is of that case, otherwise none.
    std::optional<std::string> asString() const;
    std::optional<Foundation::Data> asData() const&;
    // The bytes moved out of a value about to go (the value keeps an empty payload).
    std::optional<Foundation::Data> asData() &&;
    std::optional<double> asDouble() const;
    std::optional<std::int32_t> asInt32() const;

    // Views of the payload without a copy (null for another case).
    const std::string* stringPointer() const noexcept { return std::get_if<std::string>(&m_value); }
    const Foundation::Data* dataPointer() const noexcept { return std::get_if<Foundation::Data>(&m_value); }

    bool operator==(const SQLiteValue& other) const { return m_value == other.m_value; }

private:
    struct Null {
        bool operator==(const Null&) const = default;
    };
    // In the order of Case.
    using Storage = std::variant<std::string, double, Foundation::Data, std::int32_t, Null>;

    explicit SQLiteValue(Storage value)
        : m_value(std::move(value))
    { }

    Storage m_value;
};

} // namespace QVFrameworkCoreLogic
