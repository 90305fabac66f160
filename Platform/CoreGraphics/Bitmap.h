#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CoreGraphics {

// A decoded bitmap, as the platform's CGImage: 8-bit red, green, blue and alpha per pixel (not
// premultiplied), rows top to bottom. `pixels` holds width x height x 4 bytes.
struct Bitmap {
    std::size_t width = 0;
    std::size_t height = 0;
    // The colour space's name ("sRGB"); none for a bitmap without one (an alpha mask).
    std::optional<std::string> colorSpace;
    std::vector<std::uint8_t> pixels;
};

} // namespace CoreGraphics
