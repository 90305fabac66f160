/*
 * Builds weighted system fonts that follow the user's text size, and limits how far labels and
 * trait collections follow it.
 */
#include "QVFrameworkCoreUI/Text/DynamicType.h"

namespace QVFrameworkCoreUI {

using UIKit::ContentSizeCategory;
using UIKit::Font;
using UIKit::FontDescriptor;

void applyDynamicType(UIKit::Label& label, Font::TextStyle textStyle, Font::Weight weight,
    const std::optional<ContentSizeCategory>& maxSizeCategory)
{
    label.setAdjustsFontForContentSizeCategory(true);
    label.setMaximumContentSizeCategory(
        maxSizeCategory.value_or(ContentSizeCategory::extraExtraExtraLarge()));
    label.setFont(preferredFont(textStyle, weight, std::nullopt));
}

std::shared_ptr<Font> preferredFont(Font::TextStyle textStyle, Font::Weight weight,
    const std::optional<UIKit::TraitCollection>& traitCollection)
{
    // The weight goes in through the descriptor, so the size chosen for the text style is kept;
    // size 0 below leaves it unchanged.
    auto descriptor = FontDescriptor::preferredFontDescriptor(textStyle, traitCollection)
                          .addingAttributes({ .traits = FontDescriptor::Traits { .weight = weight } });
    return Font::withDescriptor(descriptor, 0);
}

UIKit::TraitCollection cappedForDynamicType(
    const UIKit::TraitCollection& traits, const ContentSizeCategory& maxCategory)
{
    // Sizes below the accessibility range pass even when above `maxCategory`: with a cap of large,
    // extraExtraLarge comes back unchanged.
    if (!traits.preferredContentSizeCategory.isAccessibilityCategory())
        return traits;
    return UIKit::TraitCollection::withPreferredContentSizeCategory(maxCategory);
}

} // namespace QVFrameworkCoreUI
