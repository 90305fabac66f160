#pragma once

#include <compare>
#include <concepts>
#include <cstdint>

namespace Foundation {

// A number object as archives and property lists hold it: an integer, a real or a boolean. The kind
// is kept (5, 5.0 and true stay apart), and each reads as any of the three, as the platform's number
// objects do.
class Number {
public:
    enum class Kind { integer, real, boolean };

    template<std::integral Integer>
    requires(!std::same_as<Integer, bool>) constexpr Number(Integer value)
        : m_kind(Kind::integer)
        , m_integer(static_cast<std::int64_t>(value))
    { }
    template<std::floating_point Real>
    constexpr Number(Real value)
        : m_kind(Kind::real)
        , m_real(static_cast<double>(value))
    { }
    template<std::same_as<bool> Boolean>
    constexpr Number(Boolean value)
        : m_kind(Kind::boolean)
        , m_integer(value ? 1 : 0)
    { }

    constexpr Kind kind() const { return m_kind; }

    // Non-zero is true (a real NaN too).
    constexpr bool boolValue() const { return m_kind == Kind::real ? m_real != 0 : m_integer != 0; }
    // A real is truncated toward zero and saturated; NaN gives 0.
    std::int64_t integerValue() const;
    constexpr double doubleValue() const
    {
        return m_kind == Kind::real ? m_real : static_cast<double>(m_integer);
    }

    // Same kind and same value.
    constexpr bool operator==(const Number& other) const
    {
        if (m_kind != other.m_kind)
            return false;
        return m_kind == Kind::real ? m_real == other.m_real : m_integer == other.m_integer;
    }

private:
    Kind m_kind;
    std::int64_t m_integer = 0;
    double m_real = 0;
};

} // namespace Foundation
