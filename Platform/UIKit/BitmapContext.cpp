/*
 * Makes zero-filled pixel buffers of four 8-bit channels and blends bitmaps onto them. create
 * checks the layout and sizes before anything is allocated and returns null for what it refuses;
 * the constructor multiplies the sizes unchecked and relies on that. draw takes source pixels with
 * unmultiplied color and alpha last, and writes them premultiplied in the buffer's own byte order.
 */
#include "Platform/UIKit/BitmapContext.h"

#include <algorithm>
#include <limits>
#include <new>

namespace UIKit {

namespace {
// Contexts beyond this many bytes are refused rather than attempted.
constexpr std::size_t s_maximumBytes = std::size_t(1) << 31;
} // namespace

std::unique_ptr<BitmapContext> BitmapContext::create(std::size_t width, std::size_t height,
    std::size_t bitsPerComponent, std::size_t bytesPerRow, const std::string& colorSpace, AlphaInfo alphaInfo)
{
    bool layoutSupported = alphaInfo == AlphaInfo::premultipliedLast
        || alphaInfo == AlphaInfo::premultipliedFirst || alphaInfo == AlphaInfo::noneSkipLast
        || alphaInfo == AlphaInfo::noneSkipFirst;
    if (width == 0 || height == 0 || bitsPerComponent != 8 || colorSpace.empty() || !layoutSupported)
        return nullptr;
    // The first test keeps width * 4 from wrapping around. Rows may be longer than their pixels,
    // and bytesPerRow is at least 4 from here on, so the division below is never by zero.
    if (width > std::numeric_limits<std::size_t>::max() / 4 || bytesPerRow < width * 4)
        return nullptr;
    // Dividing avoids an overflow in height * bytesPerRow: rows of 4,096 bytes allow up to 524,288
    // of them.
    if (height > s_maximumBytes / bytesPerRow)
        return nullptr;
    try {
        return std::unique_ptr<BitmapContext>(new BitmapContext(width, height, bytesPerRow, alphaInfo));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

BitmapContext::BitmapContext(
    std::size_t width, std::size_t height, std::size_t bytesPerRow, AlphaInfo alphaInfo)
    : m_width(width)
    , m_height(height)
    , m_bytesPerRow(bytesPerRow)
    , m_alphaInfo(alphaInfo)
    , m_data(bytesPerRow * height, 0)
{ }

void BitmapContext::draw(const Bitmap& bitmap)
{
    bool alphaFirst = m_alphaInfo == AlphaInfo::premultipliedFirst || m_alphaInfo == AlphaInfo::noneSkipFirst;
    bool keepsAlpha
        = m_alphaInfo == AlphaInfo::premultipliedFirst || m_alphaInfo == AlphaInfo::premultipliedLast;
    // Only the overlap is drawn, from the first pixel of both and without scaling.
    std::size_t columns = std::min(m_width, bitmap.width);
    std::size_t rows = std::min(m_height, bitmap.height);
    for (std::size_t y = 0; y < rows; ++y) {
        for (std::size_t x = 0; x < columns; ++x) {
            std::size_t source = (y * bitmap.width + x) * 4;
            // A pixel array shorter than its stated size ends the drawing; what was drawn before
            // stays.
            if (source + 4 > bitmap.pixels.size())
                return;
            unsigned alpha = bitmap.pixels[source + 3];
            std::uint8_t* target = m_data.data() + y * m_bytesPerRow + x * 4;
            // Alpha-first layouts keep alpha in byte 0 and color in bytes 1 to 3; the others keep
            // color in 0 to 2 and alpha in 3.
            std::uint8_t* color = alphaFirst ? target + 1 : target;
            std::uint8_t* alphaByte = alphaFirst ? target : target + 3;
            unsigned backgroundAlpha = keepsAlpha ? *alphaByte : 255;
            // Adding 127 before dividing by 255 rounds to the nearest value. Color 200 at alpha
            // 128 gives 100, a background of 100 keeps 50, and 150 is stored. The two terms are at
            // most alpha and 255 - alpha, so the sum fits in a byte.
            for (int c = 0; c < 3; ++c) {
                // Source over, in premultiplied values.
                unsigned premultiplied
                    = (bitmap.pixels[source + static_cast<std::size_t>(c)] * alpha + 127) / 255;
                color[c] = static_cast<std::uint8_t>(premultiplied + (color[c] * (255 - alpha) + 127) / 255);
            }
            // Alpha 128 over 255 gives 128 + 127 = 255. The skip layouts leave this byte
            // untouched.
            if (keepsAlpha)
                *alphaByte = static_cast<std::uint8_t>(alpha + (backgroundAlpha * (255 - alpha) + 127) / 255);
        }
    }
}

} // namespace UIKit
