#pragma once

#include <compare>
#include <cstddef>
#include <limits>
#include <optional>

namespace Combine::Subscribers {

// How many more values a subscriber accepts: a count, or unlimited. Arithmetic never goes below none
// and saturates at unlimited; unlimited stays unlimited whatever is added or taken away.
class Demand {
public:
    // None.
    constexpr Demand() noexcept = default;
    static constexpr Demand unlimited() noexcept { return Demand(s_unlimited); }
    static constexpr Demand none() noexcept { return Demand(0); }
    static constexpr Demand max(std::size_t count) noexcept
    {
        return Demand(count < s_unlimited ? count : s_unlimited - 1);
    }

    constexpr bool isUnlimited() const noexcept { return m_count == s_unlimited; }
    // The count, none for unlimited.
    constexpr std::optional<std::size_t> max() const noexcept
    {
        return isUnlimited() ? std::nullopt : std::optional<std::size_t>(m_count);
    }

    friend constexpr Demand operator+(Demand a, Demand b) noexcept
    {
        if (a.isUnlimited() || b.isUnlimited() || a.m_count > s_unlimited - 1 - b.m_count)
            return unlimited();
        return Demand(a.m_count + b.m_count);
    }
    friend constexpr Demand operator+(Demand a, std::size_t b) noexcept { return a + max(b); }
    // Taking unlimited from a count leaves none.
    friend constexpr Demand operator-(Demand a, Demand b) noexcept
    {
        if (a.isUnlimited())
            return a;
        if (b.isUnlimited() || b.m_count >= a.m_count)
            return none();
        return Demand(a.m_count - b.m_count);
    }
    friend constexpr Demand operator-(Demand a, std::size_t b) noexcept { return a - max(b); }
    constexpr Demand& operator+=(Demand other) noexcept { return *this = *this + other; }
    constexpr Demand& operator+=(std::size_t other) noexcept { return *this = *this + other; }
    constexpr Demand& operator-=(Demand other) noexcept { return *this = *this - other; }
    constexpr Demand& operator-=(std::size_t other) noexcept { return *this = *this - other; }

    // Unlimited is greater than every count.
    friend constexpr bool operator==(Demand, Demand) noexcept = default;
    friend constexpr auto operator<=>(Demand, Demand) noexcept = default;
    friend constexpr bool operator==(Demand a, std::size_t b) noexcept { return a == max(b); }
    friend constexpr auto operator<=>(Demand a, std::size_t b) noexcept
    {
        return a.isUnlimited() ? std::strong_ordering::greater : a.m_count <=> b;
    }

private:
    static constexpr std::size_t s_unlimited = std::numeric_limits<std::size_t>::max();
    constexpr explicit Demand(std::size_t count) noexcept
        : m_count(count)
    { }
    std::size_t m_count = 0;
};

} // namespace Combine::Subscribers
