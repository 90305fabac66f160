/*
 * Fills and clears rectangles on an in-memory Cairo surface and reads the pixels back as an image
 * or a PNG file. The factory checks the size and gives out a context only if Cairo could make one.
 * Each rectangle operation first copies the current transform and fill colour into Cairo, so a
 * state change takes effect at the next drawing call.
 */
#include "Platform/UIKit/ImageContext.h"

#include <cairo.h>
#include <cmath>
#include <cstdint>

namespace UIKit {

namespace {
constexpr double s_maximumPixels = double(1 << 28);
}

std::unique_ptr<ImageContext> ImageContext::create(CoreGraphics::Size size, double scale, bool opaque)
{
    if (!(std::isfinite(size.width) && std::isfinite(size.height) && std::isfinite(scale)) || scale <= 0)
        return nullptr;
    // Rounds up so that a partly covered pixel still gets storage: 10.5 points at scale 1.5 is
    // 15.75, so 16 pixels.
    double width = std::ceil(size.width * scale);
    double height = std::ceil(size.height * scale);
    if (!(width >= 1 && height >= 1) || width > s_maximumPixels / height || width > 32767 || height > 32767)
        return nullptr;
    std::unique_ptr<ImageContext> context(
        new ImageContext(size, scale, static_cast<std::size_t>(width), static_cast<std::size_t>(height)));
    // The constructor signals failure by leaving m_cairo null.
    if (!context->m_cairo)
        return nullptr;
    if (opaque) {
        cairo_set_source_rgb(context->m_cairo, 1, 1, 1);
        cairo_paint(context->m_cairo);
    }
    return context;
}

ImageContext::ImageContext(
    CoreGraphics::Size size, double scale, std::size_t pixelWidth, std::size_t pixelHeight)
    : m_size(size)
    , m_scale(scale)
    , m_pixelWidth(pixelWidth)
    , m_pixelHeight(pixelHeight)
{
    // On failure Cairo returns an error object, not null, so the status is what counts and the
    // destroy below is right in both cases.
    cairo_surface_t* surface = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(pixelWidth), static_cast<int>(pixelHeight));
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        // Keeps drawing in points: at scale 2, a 10-point side covers 20 pixels. The matrix set
        // before drawing comes on top of this, so it must not contain the scale again.
        cairo_surface_set_device_scale(surface, scale, scale);
        m_cairo = cairo_create(surface);
        if (cairo_status(m_cairo) != CAIRO_STATUS_SUCCESS) {
            cairo_destroy(m_cairo);
            m_cairo = nullptr;
        }
    }
    cairo_surface_destroy(surface); // the context keeps its own reference
}

ImageContext::~ImageContext()
{
    if (m_cairo)
        cairo_destroy(m_cairo);
}

cairo_t* ImageContext::cairoContextForDrawing()
{
    const auto& t = ctm();
    cairo_matrix_t matrix { t.a, t.b, t.c, t.d, t.tx, t.ty };
    // Replaces Cairo's matrix instead of multiplying into it, so repeated calls do not pile up
    // transforms.
    cairo_set_matrix(m_cairo, &matrix);
    auto color = fillColor();
    cairo_set_source_rgba(m_cairo, color.red, color.green, color.blue, color.alpha);
    return m_cairo;
}

void ImageContext::fillRect(const CoreGraphics::Rect& rect)
{
    cairo_t* cr = cairoContextForDrawing();
    cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_fill(cr);
}

void ImageContext::clearRect(const CoreGraphics::Rect& rect)
{
    cairo_t* cr = cairoContextForDrawing();
    // Without the save and restore, the clear operator would stay set on the shared cairo_t and
    // later fills would erase.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_fill(cr);
    cairo_restore(cr);
}

std::shared_ptr<Image> ImageContext::makeImage() const
{
    cairo_surface_t* surface = cairo_get_target(m_cairo);
    // Pending drawing must reach memory before the bytes are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->width = m_pixelWidth;
    bitmap->height = m_pixelHeight;
    bitmap->colorSpace = "sRGB";
    bitmap->pixels.resize(m_pixelWidth * m_pixelHeight * 4);
    for (std::size_t y = 0; y < m_pixelHeight; ++y) {
        // Native-endian premultiplied 0xAARRGGBB words.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (std::size_t x = 0; x < m_pixelWidth; ++x) {
            std::uint32_t pixel = row[x];
            unsigned alpha = pixel >> 24;
            std::uint8_t* out = bitmap->pixels.data() + (y * m_pixelWidth + x) * 4;
            for (int c = 0; c < 3; ++c) {
                // Shifts of 16, 8 and 0 pick red, green and blue in turn, which gives RGBA byte
                // order with the alpha below.
                unsigned premultiplied = (pixel >> (16 - 8 * c)) & 0xff;
                // Undoes the premultiplication, adding half the divisor to round to nearest: 64 at
                // alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 is handled apart because it
                // would divide by zero.
                out[c] = alpha ? static_cast<std::uint8_t>((premultiplied * 255 + alpha / 2) / alpha) : 0;
            }
            out[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    return Image::create(std::move(bitmap), m_scale);
}

bool ImageContext::writePNG(const std::filesystem::path& path) const
{
    cairo_surface_t* surface = cairo_get_target(m_cairo);
    cairo_surface_flush(surface);
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace UIKit
