#pragma once

namespace CoreGraphics {

// A colour as drawing takes it: red, green, blue and alpha fractions in the sRGB space. A value; the
// platform's colour references are never edited either.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    static constexpr Color clear() noexcept { return {}; }
    static constexpr Color black() noexcept { return { 0, 0, 0, 1 }; }
    constexpr bool operator==(const Color&) const = default;
};

} // namespace CoreGraphics
