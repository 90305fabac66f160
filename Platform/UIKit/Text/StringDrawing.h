#pragma once

#include "Platform/CoreGraphics/Rect.h"
#include "Platform/Swift/OptionSet.h"
#include "Platform/UIKit/Text/AttributedString.h"

#include <string>

namespace UIKit {

// The platform's string-drawing options, with their raw values.
enum class StringDrawingOptions : unsigned {
    none = 0,
    // Measures wrapped, several-line text from the top-left corner of its first line; without it the
    // text is one line and the rectangle's origin is at its baseline.
    usesLineFragmentOrigin = 1,
    // Lines are the font's leading further apart.
    usesFontLeading = 2,
    usesDeviceMetrics = 8,
    truncatesLastVisibleLine = 32
};
} // namespace UIKit

template<> inline constexpr bool Swift::isOptionSet<UIKit::StringDrawingOptions> = true;

namespace UIKit {

using Swift::contains;
using Swift::operator|;

// The platform's attributed-string geometry and drawing (NSString and NSAttributedString drawing),
// measured with the text system (TextLayout.h). Sizes are not rounded. A dimension of the size to
// measure within that is not positive, not finite or as large as TextSystem::maximumLength is
// unbounded (the largest finite CGFloat among them). Measuring may run on any thread; the one-line
// size of a text with only a font and a colour comes from TextMeasurementCache.h.

// sizeWithAttributes: the text on one line (a line per paragraph).
CoreGraphics::Size sizeWithAttributes(const std::string& text, const Attributes& attributes);
CoreGraphics::Size size(const AttributedString& text);

// boundingRectWithSize:options:attributes:context: the text wrapped within the size's width, as
// many lines as fit its height (at least one).
CoreGraphics::Rect boundingRectWithSize(const std::string& text, CoreGraphics::Size size,
    StringDrawingOptions options, const Attributes& attributes);
CoreGraphics::Rect boundingRect(
    const AttributedString& text, CoreGraphics::Size size, StringDrawingOptions options);

// drawInRect:withAttributes: into the current graphics context, wrapped within the rectangle and
// clipped to the lines that fit its height; nothing without a current context.
void drawInRect(const std::string& text, const CoreGraphics::Rect& rect, const Attributes& attributes);
void draw(const AttributedString& text, const CoreGraphics::Rect& rect);

} // namespace UIKit
