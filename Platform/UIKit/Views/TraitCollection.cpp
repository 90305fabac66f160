/*
 * Keeps a current trait collection per thread and merges collections trait by trait, where an
 * unspecified value (0 for the scale) lets the base's value through.
 */
#include "Platform/UIKit/Views/TraitCollection.h"

namespace UIKit {

namespace {
thread_local TraitCollection t_current;
}

TraitCollection TraitCollection::current()
{
    return t_current;
}

void TraitCollection::setCurrent(const TraitCollection& traits)
{
    t_current = traits;
}

} // namespace UIKit

namespace UIKit {

// The order matters: dark over a light base gives dark, and the base fills in whatever these
// traits leave open.
TraitCollection TraitCollection::overriding(const TraitCollection& base) const noexcept
{
    TraitCollection result = base;
    if (userInterfaceStyle != UserInterfaceStyle::unspecified)
        result.userInterfaceStyle = userInterfaceStyle;
    if (horizontalSizeClass != UserInterfaceSizeClass::unspecified)
        result.horizontalSizeClass = horizontalSizeClass;
    if (verticalSizeClass != UserInterfaceSizeClass::unspecified)
        result.verticalSizeClass = verticalSizeClass;
    if (userInterfaceIdiom != UserInterfaceIdiom::unspecified)
        result.userInterfaceIdiom = userInterfaceIdiom;
    if (displayScale != 0)
        result.displayScale = displayScale;
    // Compared by raw text, so an unknown category still overrides the base, although it ranks
    // level with unspecified in the ordering.
    if (preferredContentSizeCategory != ContentSizeCategory::unspecified())
        result.preferredContentSizeCategory = preferredContentSizeCategory;
    return result;
}

} // namespace UIKit

namespace UIKit {

TraitCollection TraitCollection::withPreferredContentSizeCategory(ContentSizeCategory category)
{
    TraitCollection traits;
    traits.preferredContentSizeCategory = std::move(category);
    return traits;
}

} // namespace UIKit
