#pragma once

#include "Platform/UIKit/Views/ContentSizeCategory.h"
#include "Platform/UIKit/Text/Font.h"
#include "Platform/UIKit/Text/Label.h"
#include "Platform/UIKit/Views/TraitCollection.h"

#include <memory>
#include <optional>

namespace QVFrameworkCoreUI {

// Fonts that follow the user's text size. Main thread, as the platform types they work on; no checks.

// UILabel.applyDynamicType(textStyle:weight:maxSizeCategory:): the label adjusts its font to the text
// size, up to `maxSizeCategory` (none: extraExtraExtraLarge), starting with the style's font of
// that weight at the application's text size.
void applyDynamicType(UIKit::Label& label, UIKit::Font::TextStyle textStyle, UIKit::Font::Weight weight,
    const std::optional<UIKit::ContentSizeCategory>& maxSizeCategory = std::nullopt);

// UIFont.preferredFont(forTextStyle:weight:traitCollection:): the style's preferred descriptor for the
// collection (none: the application's text size) with its traits replaced by the weight, at the
// descriptor's own size.
std::shared_ptr<UIKit::Font> preferredFont(UIKit::Font::TextStyle textStyle, UIKit::Font::Weight weight,
    const std::optional<UIKit::TraitCollection>& traitCollection = std::nullopt);

// UITraitCollection.cappedForDynamicType(maxCategory:): the collection itself unless its text size is
// an accessibility size; then a new collection that holds only `maxCategory`.
UIKit::TraitCollection cappedForDynamicType(
    const UIKit::TraitCollection& traits, const UIKit::ContentSizeCategory& maxCategory);

} // namespace QVFrameworkCoreUI
