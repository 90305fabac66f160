/*
 * Measures and draws strings by building a short-lived TextLayout for each call. The plain-string
 * functions wrap their text and attributes in an AttributedString and hand it to the attributed
 * ones. One-line sizes of simple texts take a shortcut through the calling thread's measurement
 * cache.
 */
#include "Platform/UIKit/Text/StringDrawing.h"

#include "Platform/UIKit/Drawing/GraphicsContext.h"
#include "Platform/UIKit/Text/TextLayout.h"
#include "Platform/UIKit/Text/TextMeasurementCache.h"

#include <cmath>

namespace UIKit {

namespace {

// The first run decides for the whole text. No runs, no paragraph style, a value of another type
// or a null style all give word wrapping.
LineBreakMode lineBreakModeOf(const AttributedString& text)
{
    if (text.runs().empty())
        return LineBreakMode::byWordWrapping;
    auto found = text.runs().front().attributes.find(AttributedStringKey::paragraphStyle());
    if (found == text.runs().front().attributes.end())
        return LineBreakMode::byWordWrapping;
    const auto* style = std::get_if<std::shared_ptr<ParagraphStyle>>(&found->second);
    return style && *style ? (*style)->lineBreakMode() : LineBreakMode::byWordWrapping;
}

} // namespace

CoreGraphics::Size sizeWithAttributes(const std::string& text, const Attributes& attributes)
{
    return size(AttributedString(text, attributes));
}

CoreGraphics::Size size(const AttributedString& text)
{
    // A text in one font (and colour) is measured once per thread.
    if (text.runs().size() == 1) {
        // The platform's default font is the key's.
        TextMeasurementCache::Key key { .text = text.string(), .lineBreakMode = LineBreakMode::byClipping };
        // The key has no place for other attributes, so a text that carries one must not share an
        // entry with a text that lacks it; it gets a layout of its own below.
        bool plain = true;
        for (const auto& [name, value] : text.runs().front().attributes) {
            if (name == AttributedStringKey::font()) {
                // A null font, or a value that is not a font, leaves the key's default size and
                // weight in place.
                if (const auto* font = std::get_if<std::shared_ptr<Font>>(&value); font && *font) {
                    key.pointSize = (*font)->pointSize();
                    key.weight = (*font)->weight();
                }
            } else if (name != AttributedStringKey::foregroundColor()) {
                plain = false;
            }
        }
        if (plain)
            return TextMeasurementCache::size(key);
    }
    TextLayout layout(text, { .lineBreakMode = LineBreakMode::byClipping });
    return layout.size();
}

CoreGraphics::Rect boundingRectWithSize(const std::string& text, CoreGraphics::Size size,
    StringDrawingOptions options, const Attributes& attributes)
{
    return boundingRect(AttributedString(text, attributes), size, options);
}

CoreGraphics::Rect boundingRect(
    const AttributedString& text, CoreGraphics::Size size, StringDrawingOptions options)
{
    // Without this option the clipping mode keeps each paragraph on one line whatever the width. A
    // dimension of 0 sets no bound: 100 x 0 wraps at 100 points with no height limit.
    bool fragments = contains(options, StringDrawingOptions::usesLineFragmentOrigin);
    TextLayout::Options layoutOptions {
        .width = TextSystem::boundedLength(size.width),
        .lineBreakMode = fragments ? lineBreakModeOf(text) : LineBreakMode::byClipping,
        .maximumHeight = TextSystem::boundedLength(size.height),
        .usesFontLeading = contains(options, StringDrawingOptions::usesFontLeading),
    };
    TextLayout layout(text, layoutOptions);
    CoreGraphics::Size measured = layout.size();
    if (fragments || text.runs().empty())
        return { 0, 0, measured.width, measured.height };
    // From the baseline of the one line: the first font's ascender lies above it.
    auto found = text.runs().front().attributes.find(AttributedStringKey::font());
    // The same default that TextLayout gives a text without a font, so the origin matches the
    // measured lines.
    std::shared_ptr<Font> font = Font::systemFont(12);
    if (found != text.runs().front().attributes.end()) {
        if (const auto* f = std::get_if<std::shared_ptr<Font>>(&found->second); f && *f)
            font = *f;
    }
    // y grows downwards and the baseline is at 0, so an ascender of 11 puts the top at -11.
    return { 0, -font->ascender(), measured.width, measured.height };
}

void drawInRect(const std::string& text, const CoreGraphics::Rect& rect, const Attributes& attributes)
{
    draw(AttributedString(text, attributes), rect);
}

void draw(const AttributedString& text, const CoreGraphics::Rect& rect)
{
    CoreGraphics::Context* context = graphicsGetCurrentContext();
    if (!context)
        return;
    // Wraps and limits the height as boundingRect does with usesLineFragmentOrigin, so a rectangle
    // measured that way holds the same lines.
    TextLayout layout(text,
        { .width = TextSystem::boundedLength(rect.size.width),
            .lineBreakMode = lineBreakModeOf(text),
            .maximumHeight = TextSystem::boundedLength(rect.size.height) });
    layout.draw(*context, rect);
}

} // namespace UIKit
