#pragma once

#include "Platform/UIKit/Text/AttributedString.h"
#include "Platform/UIKit/Drawing/Color.h"
#include "Platform/UIKit/Text/Font.h"
#include "Platform/UIKit/Text/ParagraphStyle.h"

#include <memory>
#include <optional>
#include <string>

namespace QVFrameworkCoreLogic {

// One bundle of text attributes for building attributed strings; every field is optional.
struct StringAttributes {
    std::shared_ptr<UIKit::Font> font;
    std::shared_ptr<UIKit::Color> foregroundColor;
    std::optional<UIKit::TextAlignment> alignment;
    // A link target as text (not parsed).
    std::optional<std::string> linkUrl;

    StringAttributes() = default;
    StringAttributes(std::shared_ptr<UIKit::Font> font, std::shared_ptr<UIKit::Color> foregroundColor,
        std::optional<UIKit::TextAlignment> alignment);
    // The preferred font of the text style, or the bold system font of its size.
    StringAttributes(UIKit::Font::TextStyle textStyle, bool bold,
        std::shared_ptr<UIKit::Color> foregroundColor, std::optional<UIKit::TextAlignment> alignment);

    // The present fields under their attribute keys: the font, the colour, the alignment as a new
    // paragraph style, the link as text.
    UIKit::Attributes attributesAsArray() const;
};

// NSAttributedString(string:attributes:)
UIKit::AttributedString attributedStringWithString(std::string string, const StringAttributes& attributes);

// Appends the text with the bundle's attributes and returns the receiver, so that calls chain.
UIKit::AttributedString& append(
    UIKit::AttributedString& receiver, std::string string, const StringAttributes& attributes);

// Appends `count` line feeds with the bundle's attributes and returns the receiver; a count below 1
// appends nothing.
UIKit::AttributedString& appendLineBreak(
    UIKit::AttributedString& receiver, int count, const StringAttributes& attributes);

} // namespace QVFrameworkCoreLogic
