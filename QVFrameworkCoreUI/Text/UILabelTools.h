#pragma once

#include "Platform/UIKit/Text/AttributedString.h"
#include "Platform/UIKit/Text/Label.h"

#include <map>
#include <string>

namespace QVFrameworkCoreUI {

// Label tools, as host code reaches them by name. Each first checks that it runs on the main thread
// (a violation is reported, naming "QVFrameworkCoreUI/UILabel+Tools", and it goes on).

// heightForWidth:text:attributes: (class-level): the height of the text's bounding rect in (width,
// unbounded) with line-fragment origin, font leading and the attributes, rounded up to a whole point.
CoreGraphics::Float heightForWidth(
    CoreGraphics::Float width, const std::string& text, const UIKit::Attributes& attributes);
// The same with attributes keyed by plain texts, each the attribute key of that name.
CoreGraphics::Float heightForWidth(CoreGraphics::Float width, const std::string& text,
    const std::map<std::string, UIKit::AttributeValue>& attributes);
// isTextTruncated: false without text; else whether the bounds are lower than the text wrapped in
// the frame's width (line-fragment origin, the font only).
bool isTextTruncated(const UIKit::Label& label);

} // namespace QVFrameworkCoreUI
