/*
 * Measures how high a text becomes at a given width and tells whether a label is too low for its
 * text, using UIKit's bounding rectangle with unlimited height.
 */
#include "QVFrameworkCoreUI/Text/UILabelTools.h"

#include "Platform/Dispatch/MainActorCheck.h"
#include "Platform/UIKit/Text/StringDrawing.h"

#include <cmath>
#include <limits>

namespace QVFrameworkCoreUI {

using CoreGraphics::Float;
using UIKit::AttributedStringKey;
using UIKit::Label;
using UIKit::StringDrawingOptions;

namespace {

constexpr const char* s_toolsFile = "QVFrameworkCoreUI/UILabel+Tools";
constexpr Float s_unbounded = std::numeric_limits<Float>::max();

Float measuredHeight(Float width, const std::string& text, const UIKit::Attributes& attributes)
{
    auto rect = UIKit::boundingRectWithSize(text, { width, s_unbounded },
        StringDrawingOptions::usesLineFragmentOrigin | StringDrawingOptions::usesFontLeading, attributes);
    // Rounded up so that a view of this height does not cut the last line: 40.2 becomes 41.
    return std::ceil(rect.height());
}

} // namespace

Float heightForWidth(Float width, const std::string& text, const UIKit::Attributes& attributes)
{
    Dispatch::MainActor::checkIsolated(s_toolsFile);
    return measuredHeight(width, text, attributes);
}

Float heightForWidth(
    Float width, const std::string& text, const std::map<std::string, UIKit::AttributeValue>& attributes)
{
    Dispatch::MainActor::checkIsolated(s_toolsFile);
    UIKit::Attributes keyed;
    // Wraps the plain names as attribute keys, then calls the shared helper rather than the other
    // overload, so the thread check runs once.
    for (const auto& [name, value] : attributes)
        keyed.emplace(AttributedStringKey(name), value);
    return measuredHeight(width, text, keyed);
}

bool isTextTruncated(const Label& label)
{
    Dispatch::MainActor::checkIsolated(s_toolsFile);
    auto text = label.text();
    if (!text)
        return false;
    auto rect = UIKit::boundingRectWithSize(*text, { label.frame().width(), s_unbounded },
        StringDrawingOptions::usesLineFragmentOrigin, { { AttributedStringKey::font(), label.font() } });
    // Strictly less: a label exactly as high as its text is not truncated. The height is not
    // rounded here, so 40 against 40.2 counts as truncated.
    return label.bounds().height() < rect.height();
}

} // namespace QVFrameworkCoreUI
