/*
 * Turns a display scale into a pixel's size in points: 2 gives 0.5, 0 gives 1.
 */
#include "QVFrameworkCoreUI/Views/UITraitCollectionTools.h"

#include <algorithm>

namespace QVFrameworkCoreUI {

double safeDisplayScale(const UIKit::TraitCollection& traits)
{
    return std::max(traits.displayScale, 1.0);
}

double pixelSize(const UIKit::TraitCollection& traits)
{
    return 1 / safeDisplayScale(traits);
}

} // namespace QVFrameworkCoreUI
