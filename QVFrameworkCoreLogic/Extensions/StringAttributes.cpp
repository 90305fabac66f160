/*
 * Turns a bundle of optional text settings into an attribute dictionary and builds or extends
 * attributed strings with it. The fields are read each time text is built, so reassigning one
 * affects later text only. Neither constructor with parameters sets linkUrl; assign it before
 * building text that should be a link.
 */
#include "QVFrameworkCoreLogic/Extensions/StringAttributes.h"

namespace QVFrameworkCoreLogic {

StringAttributes::StringAttributes(std::shared_ptr<UIKit::Font> font,
    std::shared_ptr<UIKit::Color> foregroundColor, std::optional<UIKit::TextAlignment> alignment)
    : font(std::move(font))
    , foregroundColor(std::move(foregroundColor))
    , alignment(alignment)
{ }

StringAttributes::StringAttributes(UIKit::Font::TextStyle textStyle, bool bold,
    std::shared_ptr<UIKit::Color> foregroundColor, std::optional<UIKit::TextAlignment> alignment)
    : font(UIKit::Font::preferredFont(textStyle))
    , foregroundColor(std::move(foregroundColor))
    , alignment(alignment)
{
    // The preferred font set above serves only as the source of the point size here: if it reports
    // 17, the result is the bold system font at 17. Nothing else of the text style's font is
    // carried over.
    if (bold)
        font = UIKit::Font::boldSystemFont(font->pointSize());
}

UIKit::Attributes StringAttributes::attributesAsArray() const
{
    UIKit::Attributes attributes;
    // An unset field adds no key at all, rather than a key with a null value.
    if (font)
        attributes.emplace(UIKit::AttributedStringKey::font(), font);
    if (foregroundColor)
        attributes.emplace(UIKit::AttributedStringKey::foregroundColor(), foregroundColor);
    if (alignment) {
        // Alignment travels inside a paragraph style. Each call creates its own, so dictionaries
        // from separate calls do not share one mutable object.
        auto style = UIKit::MutableParagraphStyle::create();
        style->setAlignment(*alignment);
        attributes.emplace(
            UIKit::AttributedStringKey::paragraphStyle(), std::shared_ptr<UIKit::ParagraphStyle>(style));
    }
    if (linkUrl)
        attributes.emplace(UIKit::AttributedStringKey::link(), *linkUrl);
    return attributes;
}

UIKit::AttributedString attributedStringWithString(std::string string, const StringAttributes& attributes)
{
    return UIKit::AttributedString(std::move(string), attributes.attributesAsArray());
}

UIKit::AttributedString& append(
    UIKit::AttributedString& receiver, std::string string, const StringAttributes& attributes)
{
    receiver.append(attributedStringWithString(std::move(string), attributes));
    // This is the caller's own object, not a copy, so chained calls all extend the same text.
    return receiver;
}

UIKit::AttributedString& appendLineBreak(
    UIKit::AttributedString& receiver, int count, const StringAttributes& attributes)
{
    // One attributed line feed, appended `count` times: the copies share its attribute objects.
    UIKit::AttributedString lineBreak("\n", attributes.attributesAsArray());
    for (int i = 0; i < count; ++i)
        receiver.append(lineBreak);
    return receiver;
}

} // namespace QVFrameworkCoreLogic
