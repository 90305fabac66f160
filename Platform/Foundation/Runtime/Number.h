#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

namespace Foundation {

// A boxed number, as the platform's number objects hold: a Boolean, a signed or unsigned integer,
// or a double. Values compare by number (1 == 1.0 == true).
class Number {
public:
    // NOLINTBEGIN(google-explicit-constructor): numbers box any scalar, as they are written
    Number(bool value) noexcept
        : m_value(value)
    { }
    template<class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) Number(T value)
    noexcept
    {
        if constexpr (std::is_signed_v<T>)
            m_value = static_cast<std::int64_t>(value);
        else
            m_value = static_cast<std::uint64_t>(value);
    }
    Number(double value) noexcept
        : m_value(value)
    { }
    // NOLINTEND(google-explicit-constructor)

    bool isBoolean() const noexcept { return std::holds_alternative<bool>(m_value); }
    // Zero is false, anything else (NaN included) true.
    bool boolValue() const noexcept;
    // Doubles are truncated toward zero and saturate at the integer's range (NaN gives 0).
    std::int64_t int64Value() const noexcept;
    double doubleValue() const noexcept;
    // "1"/"0" for Booleans, decimal digits for integers, the shortest round-trip text for doubles
    // ("3.5", "0.1", "1e+100", "nan", "inf").
    std::string stringValue() const;

    bool operator==(const Number& other) const noexcept;

private:
    std::variant<bool, std::int64_t, std::uint64_t, double> m_value;
};

} // namespace Foundation
