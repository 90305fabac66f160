/*
 * Small value types that say along which axes, with what alignment and under which colour scheme
 * views are evaluated.
 */
#pragma once

#include "Platform/Swift/OptionSet.h"

#include <cstdint>

namespace SwiftUI {

enum class Axis { horizontal, vertical };

// Axis.Set: the directions a view scrolls or fits in.
class AxisSet : public Swift::OptionSet<AxisSet, std::uint8_t> {
public:
    constexpr AxisSet() = default;
    static constexpr AxisSet horizontal() noexcept { return AxisSet(1); }
    static constexpr AxisSet vertical() noexcept { return AxisSet(2); }
    static constexpr AxisSet all() noexcept { return AxisSet(3); }

    using OptionSet::contains;
    // The using-declaration above keeps the inherited set test visible, which this overload would
    // otherwise hide. The axis becomes its one-bit set, so `all()`, 3 = 1 | 2, contains both axes.
    constexpr bool contains(Axis axis) const noexcept
    {
        return contains(axis == Axis::horizontal ? horizontal() : vertical());
    }

private:
    constexpr explicit AxisSet(std::uint8_t bits)
        : OptionSet { bits }
    { }
};

enum class HorizontalAlignment { leading, center, trailing };
enum class VerticalAlignment { top, center, bottom };

struct Alignment {
    HorizontalAlignment horizontal = HorizontalAlignment::center;
    VerticalAlignment vertical = VerticalAlignment::center;

    // Empty braces take the member defaults, so `center()` equals a default-constructed Alignment.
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
