#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace QVFrameworkCoreLogic {

// One argument of a log format: a signed or unsigned integer, a floating-point number or a text.
// The checked formatter matches each directive against the argument's own type.
class LogArgument {
public:
    using Value = std::variant<std::int64_t, std::uint64_t, double, std::string>;

    template<std::integral T>
    requires(!std::same_as<T, bool>)
        LogArgument(T value) // NOLINT(google-explicit-constructor): arguments are written as plain values
        : m_value(std::is_signed_v<T> ? Value(static_cast<std::int64_t>(value))
                                      : Value(static_cast<std::uint64_t>(value)))
    { }
    template<std::floating_point T>
    LogArgument(T value) // NOLINT(google-explicit-constructor)
        : m_value(static_cast<double>(value))
    { }
    LogArgument(std::string value) // NOLINT(google-explicit-constructor)
        : m_value(std::move(value))
    { }
    LogArgument(std::string_view value) // NOLINT(google-explicit-constructor)
        : m_value(std::string(value))
    { }
    LogArgument(const char* value) // NOLINT(google-explicit-constructor)
        : m_value(std::string(value ? value : "(null)"))
    { }

    const Value& value() const noexcept { return m_value; }

private:
    Value m_value;
};

} // namespace QVFrameworkCoreLogic
