/*
 * Converts and compares boxed numbers by visiting whichever alternative the variant holds.
 * Integers keep their full 64 bits when printed or compared with each other, while a comparison
 * involving a double goes through double.
 */
#include "Platform/Foundation/Runtime/Number.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Foundation {

bool Number::boolValue() const noexcept
{
    return std::visit([](auto value) { return value != 0; }, m_value);
}

std::int64_t Number::int64Value() const noexcept
{
    if (auto* d = std::get_if<double>(&m_value)) {
        if (std::isnan(*d))
            return 0;
        // The literal rounds to 2^63 as a double, the first value too large for the cast. Casting
        // an out-of-range double is undefined, so both ends are handled before it.
        if (*d >= 9223372036854775807.0)
            return std::numeric_limits<std::int64_t>::max();
        if (*d <= -9223372036854775808.0)
            return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(*d);
    }
    // Keeps the bit pattern: 2^64 - 1 becomes -1.
    if (auto* u = std::get_if<std::uint64_t>(&m_value))
        return static_cast<std::int64_t>(*u);
    if (auto* i = std::get_if<std::int64_t>(&m_value))
        return *i;
    return std::get<bool>(m_value) ? 1 : 0;
}

double Number::doubleValue() const noexcept
{
    return std::visit([](auto value) { return static_cast<double>(value); }, m_value);
}

std::string Number::stringValue() const
{
    char buffer[64];
    auto end = std::visit(
        [&](auto value) {
            // std::to_chars has no bool overload, so a Boolean is printed as the int 1 or 0.
            if constexpr (std::is_same_v<decltype(value), bool>)
                return std::to_chars(buffer, buffer + sizeof buffer, value ? 1 : 0).ptr;
            else
                return std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        },
        m_value);
    // to_chars writes no terminator, so the end pointer sets the length.
    return std::string(buffer, end);
}

bool Number::operator==(const Number& other) const noexcept
{
    bool bothIntegers
        = !std::holds_alternative<double>(m_value) && !std::holds_alternative<double>(other.m_value);
    if (!bothIntegers)
        return doubleValue() == other.doubleValue();
    // Compare integers exactly, minding the sign of the signed one.
    auto wide = [](const auto& variant) -> std::pair<bool, std::uint64_t> {
        // The sign flag keeps -1 apart from 2^64 - 1: both convert to the same 64 bits, but the
        // pairs are {true, 2^64 - 1} and {false, 2^64 - 1}.
        if (auto* i = std::get_if<std::int64_t>(&variant))
            return { *i < 0, static_cast<std::uint64_t>(*i) };
        if (auto* u = std::get_if<std::uint64_t>(&variant))
            return { false, *u };
        return { false, std::get<bool>(variant) ? 1u : 0u };
    };
    return wide(m_value) == wide(other.m_value);
}

} // namespace Foundation
