#pragma once

#include "Platform/UIKit/Drawing/Image.h"

#include <array>
#include <cstddef>

namespace Testing {

// One pixel of an image's bitmap, as its four bytes in the bitmap's order.
using Pixel = std::array<int, 4>;

inline Pixel pixelAt(const UIKit::Image& image, std::size_t x, std::size_t y)
{
    const auto& bitmap = *image.cgImage();
    const auto* p = bitmap.pixels.data() + (y * bitmap.width + x) * 4;
    return { p[0], p[1], p[2], p[3] };
}

} // namespace Testing
