#pragma once

#include <cstdint>

namespace SwiftUI {

enum class Axis { horizontal, vertical };

// Axis.Set: the directions a view scrolls or fits in.
class AxisSet {
public:
    constexpr AxisSet() = default;
    static constexpr AxisSet horizontal() noexcept { return AxisSet(1); }
    static constexpr AxisSet vertical() noexcept { return AxisSet(2); }
    static constexpr AxisSet all() noexcept { return AxisSet(3); }

    constexpr bool contains(Axis axis) const noexcept { return (m_bits & bit(axis)) != 0; }
    constexpr bool isEmpty() const noexcept { return m_bits == 0; }
    constexpr AxisSet operator|(AxisSet other) const noexcept { return AxisSet(m_bits | other.m_bits); }
    constexpr bool operator==(const AxisSet&) const = default;

private:
    constexpr explicit AxisSet(std::uint8_t bits)
        : m_bits(bits)
    { }
    static constexpr std::uint8_t bit(Axis axis) noexcept { return axis == Axis::horizontal ? 1 : 2; }
    std::uint8_t m_bits = 0;
};

enum class HorizontalAlignment { leading, center, trailing };
enum class VerticalAlignment { top, center, bottom };

struct Alignment {
    HorizontalAlignment horizontal = HorizontalAlignment::center;
    VerticalAlignment vertical = VerticalAlignment::center;

    static constexpr Alignment center() noexcept { return {}; }
    constexpr bool operator==(const Alignment&) const = default;
};

enum class ColorScheme { light, dark };

// What a view inherits from its ancestors (the parts of the environment this toolkit models).
struct EnvironmentValues {
    ColorScheme colorScheme = ColorScheme::light;
    bool operator==(const EnvironmentValues&) const = default;
};

} // namespace SwiftUI
