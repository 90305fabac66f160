/*
 * Hands a layout's building, drawing and release, and the Pango context, to the shared
 * DrawingLibrary. What remains here is the checking of lengths and font sizes, the font directory,
 * and a process-wide count of layouts that goes up with each construction.
 */
#include "Platform/UIKit/Drawing/DrawingLibrary.h"
#include "Platform/UIKit/Text/TextLayout.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#ifndef ORVANE_FONT_DIRECTORY
#define ORVANE_FONT_DIRECTORY "/usr/share/fonts/truetype/dejavu"
#endif

namespace UIKit {

namespace {
std::atomic<std::uint64_t> s_textLayoutsMade { 0 };
} // namespace

std::optional<double> TextSystem::boundedLength(double length)
{
    if (std::isfinite(length) && length > 0 && length < maximumLength)
        return length;
    return std::nullopt;
}

double TextSystem::clampedFontSize(double size)
{
    // Written as a negation so that NaN gives 0, as zero and negative sizes do.
    if (!(size > 0))
        return 0;
    return std::min(size, maximumFontSize);
}

const char* TextSystem::fontDirectory()
{
    return ORVANE_FONT_DIRECTORY;
}

PangoContext* TextSystem::pangoContext()
{
    return DrawingLibrary::shared().pangoContext();
}

std::uint64_t TextSystem::layoutsMade()
{
    return s_textLayoutsMade.load(std::memory_order_relaxed);
}

// The layout's Pango side is the drawing library's.
TextLayout::TextLayout(const AttributedString& text, const Options& options)
{
    s_textLayoutsMade.fetch_add(1, std::memory_order_relaxed);
    DrawingLibrary::shared().layOut(*this, text, options);
}

TextLayout::~TextLayout()
{
    // A layout without Pango layouts has nothing to give back.
    if (!m_layouts.empty())
        DrawingLibrary::shared().release(*this);
}

void TextLayout::draw(CoreGraphics::Context& context, const CoreGraphics::Rect& box) const
{
    DrawingLibrary::shared().draw(*this, context, box);
}

} // namespace UIKit
