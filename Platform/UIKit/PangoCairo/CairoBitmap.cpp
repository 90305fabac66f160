/*
 * Converts pixels both ways between byte-ordered, non-premultiplied RGBA bitmaps and Cairo's
 * premultiplied 32-bit words. Both directions walk rows by the surface's own stride, while the
 * bitmap side is tightly packed at four bytes a pixel. Rounding to 8 bits makes the round trip
 * lossy for translucent colours.
 */
#include "Platform/UIKit/PangoCairo/CairoBitmap.h"

#include <cairo.h>
#include <cstdint>

namespace UIKit {

Swift::CairoSurfaceHandle createCairoSurface(const Bitmap& bitmap)
{
    // Sides are limited before the multiplication: 32767 * 32767 * 4 is still below 2^32. Surplus
    // bytes are accepted and ignored.
    if (bitmap.width == 0 || bitmap.height == 0 || bitmap.width > 32767 || bitmap.height > 32767
        || bitmap.pixels.size() < bitmap.width * bitmap.height * 4)
        return {};
    Swift::CairoSurfaceHandle handle(cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(bitmap.width), static_cast<int>(bitmap.height)));
    cairo_surface_t* surface = handle.get();
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return {};
    unsigned char* data = cairo_image_surface_get_data(surface);
    auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
    for (std::size_t y = 0; y < bitmap.height; ++y) {
        // Native-endian premultiplied 0xAARRGGBB words.
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (std::size_t x = 0; x < bitmap.width; ++x) {
            const std::uint8_t* in = bitmap.pixels.data() + (y * bitmap.width + x) * 4;
            unsigned alpha = in[3];
            // Adding 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
            auto premultiply = [&](unsigned c) { return (c * alpha + 127) / 255; };
            row[x]
                = (alpha << 24) | (premultiply(in[0]) << 16) | (premultiply(in[1]) << 8) | premultiply(in[2]);
        }
    }
    // Cairo must be told that its pixels were written directly, or it may go on using stale cached
    // content.
    cairo_surface_mark_dirty(surface);
    return handle;
}

std::shared_ptr<Bitmap> bitmapOfCairoSurface(cairo_surface_t* surface)
{
    // Finishes pending drawing so that the memory read below is current.
    cairo_surface_flush(surface);
    bool opaque = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
    auto width = static_cast<std::size_t>(cairo_image_surface_get_width(surface));
    auto height = static_cast<std::size_t>(cairo_image_surface_get_height(surface));
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->colorSpace = "sRGB";
    bitmap->pixels.resize(width * height * 4);
    for (std::size_t y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (std::size_t x = 0; x < width; ++x) {
            std::uint32_t pixel = row[x];
            // The top byte of an RGB24 word is undefined, so it is not read.
            unsigned alpha = opaque ? 255 : pixel >> 24;
            std::uint8_t* out = bitmap->pixels.data() + (y * width + x) * 4;
            for (int c = 0; c < 3; ++c) {
                unsigned premultiplied = (pixel >> (16 - 8 * c)) & 0xff;
                // Zero alpha would divide by zero, so it yields black. The result fits a byte
                // while the colour is no larger than alpha: 100 at alpha 128 gives (25500 + 64) /
                // 128 = 199.
                out[c] = alpha ? static_cast<std::uint8_t>((premultiplied * 255 + alpha / 2) / alpha) : 0;
            }
            out[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    return bitmap;
}

} // namespace UIKit
