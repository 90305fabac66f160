/*
 * Keeps a Cairo surface to draw on and, beside it, a byte buffer in the layout the caller asked
 * for. After a bitmap is painted onto the surface, copyOut rewrites the buffer from the surface's
 * pixels, so the two agree again when draw returns. Creation checks the whole request first and
 * answers null for a layout, size or allocation it cannot serve.
 */
#include "Platform/UIKit/PangoCairo/CairoBitmapContext.h"

#include "Platform/UIKit/PangoCairo/CairoBitmap.h"

#include <cairo.h>
#include <limits>
#include <new>

namespace UIKit {

namespace {
// Contexts beyond this many bytes are refused rather than attempted.
constexpr std::size_t s_maximumBytes = std::size_t(1) << 31;
// Cairo's largest image side.
constexpr std::size_t s_maximumSide = 32767;
} // namespace

std::unique_ptr<BitmapContext> CairoBitmapContext::create(std::size_t width, std::size_t height,
    std::size_t bitsPerComponent, std::size_t bytesPerRow, const std::string& colorSpace, AlphaInfo alphaInfo)
{
    bool layoutSupported = alphaInfo == AlphaInfo::premultipliedLast
        || alphaInfo == AlphaInfo::premultipliedFirst || alphaInfo == AlphaInfo::noneSkipLast
        || alphaInfo == AlphaInfo::noneSkipFirst;
    if (width == 0 || height == 0 || bitsPerComponent != 8 || colorSpace.empty() || !layoutSupported)
        return nullptr;
    // The first test keeps width * 4 from overflowing. Passing both means bytesPerRow is at least
    // 4, so the division below cannot be by zero.
    if (width > std::numeric_limits<std::size_t>::max() / 4 || bytesPerRow < width * 4)
        return nullptr;
    // Dividing avoids overflow in bytesPerRow * height: with rows of 131072 bytes, at most 16384
    // rows pass.
    if (height > s_maximumBytes / bytesPerRow || width > s_maximumSide || height > s_maximumSide)
        return nullptr;
    bool opaque = alphaInfo == AlphaInfo::noneSkipFirst || alphaInfo == AlphaInfo::noneSkipLast;
    Swift::CairoSurfaceHandle surface(
        cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, static_cast<int>(width),
            static_cast<int>(height)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    // The pixel buffer is allocated in the constructor and can be as large as 2 GiB, so running
    // out of memory is answered like any other refusal.
    try {
        return std::unique_ptr<BitmapContext>(
            new CairoBitmapContext(width, height, bytesPerRow, alphaInfo, std::move(surface)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

CairoBitmapContext::CairoBitmapContext(std::size_t width, std::size_t height, std::size_t bytesPerRow,
    AlphaInfo alphaInfo, Swift::CairoSurfaceHandle surface)
    : m_width(width)
    , m_height(height)
    , m_bytesPerRow(bytesPerRow)
    , m_alphaInfo(alphaInfo)
    , m_surface(std::move(surface))
    , m_data(bytesPerRow * height, 0)
{ }

CairoBitmapContext::~CairoBitmapContext() = default;

// Paints the bitmap pixel for pixel from the origin, over what is already there. What reaches past
// the surface is cut off, and a bitmap that cannot become a surface changes nothing.
void CairoBitmapContext::draw(const Bitmap& bitmap)
{
    Swift::CairoSurfaceHandle source = createCairoSurface(bitmap);
    if (!source)
        return;
    Swift::CairoHandle cr(cairo_create(m_surface.get()));
    cairo_set_source_surface(cr.get(), source.get(), 0, 0);
    cairo_paint(cr.get());
    // The context holds its own reference to the source surface, so both must go for that memory
    // to be freed before the copy.
    cr.reset();
    source.reset();
    copyOut();
}

// From Cairo's native-endian 0xAARRGGBB words to the layout's byte order.
void CairoBitmapContext::copyOut()
{
    cairo_surface_flush(m_surface.get());
    const unsigned char* pixels = cairo_image_surface_get_data(m_surface.get());
    auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(m_surface.get()));
    bool alphaFirst = m_alphaInfo == AlphaInfo::premultipliedFirst || m_alphaInfo == AlphaInfo::noneSkipFirst;
    bool keepsAlpha
        = m_alphaInfo == AlphaInfo::premultipliedFirst || m_alphaInfo == AlphaInfo::premultipliedLast;
    for (std::size_t y = 0; y < m_height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(pixels + y * stride);
        // Bytes of a row past m_width * 4 are not written and keep the zeros from construction.
        std::uint8_t* out = m_data.data() + y * m_bytesPerRow;
        for (std::size_t x = 0; x < m_width; ++x, out += 4) {
            std::uint32_t pixel = row[x];
            std::uint8_t alpha = keepsAlpha ? static_cast<std::uint8_t>(pixel >> 24) : 0;
            // The word 0x80402010 becomes 80 40 20 10 with alpha first and 40 20 10 80 with alpha
            // last. Layouts without alpha get 0 in the skipped byte.
            std::uint8_t* color = alphaFirst ? out + 1 : out;
            color[0] = static_cast<std::uint8_t>(pixel >> 16);
            color[1] = static_cast<std::uint8_t>(pixel >> 8);
            color[2] = static_cast<std::uint8_t>(pixel);
            (alphaFirst ? out[0] : out[3]) = alpha;
        }
    }
}

} // namespace UIKit
