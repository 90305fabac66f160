#pragma once

#include "Platform/UIKit/Drawing/Image.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace UIKit {

// An offscreen drawing surface of 32-bit pixels, as the platform's bitmap contexts are made for
// drawing images into: a Cairo image surface made by the drawing library (DrawingLibrary.h), opaque
// for the layouts without alpha, which start black, whose pixels data() gives in the context's
// layout and row length.
class BitmapContext {
public:
    // The platform's alpha layouts, with their raw values. Contexts take the four 32-bit layouts.
    enum class AlphaInfo {
        none = 0,
        premultipliedLast = 1,
        premultipliedFirst = 2,
        last = 3,
        first = 4,
        noneSkipLast = 5,
        noneSkipFirst = 6
    };

    // None, as the platform gives no context, unless width and height are positive, components have 8
    // bits, a row holds at least width x 4 bytes, the colour space is named, the layout is one of
    // premultipliedLast, premultipliedFirst, noneSkipLast and noneSkipFirst, neither side passes
    // 32767 pixels, and the memory can be had.
    static std::unique_ptr<BitmapContext> create(std::size_t width, std::size_t height,
        std::size_t bitsPerComponent, std::size_t bytesPerRow, const std::string& colorSpace,
        AlphaInfo alphaInfo);

    virtual std::size_t width() const = 0;
    virtual std::size_t height() const = 0;
    virtual std::size_t bytesPerRow() const = 0;
    virtual AlphaInfo alphaInfo() const = 0;
    // The pixels, bytesPerRow a row: premultiplied colour, the alpha (or skipped) byte first or
    // last as the layout says; skipped bytes are 0.
    virtual const std::vector<std::uint8_t>& data() const = 0;
    virtual ~BitmapContext();
    BitmapContext(const BitmapContext&) = delete;
    BitmapContext& operator=(const BitmapContext&) = delete;

    // Draws the bitmap at its own size with its top-left corner at the context's, clipped to the
    // context, over what is there (source over).
    virtual void draw(const Bitmap& bitmap) = 0;

protected:
    BitmapContext() = default;
};

} // namespace UIKit
