#pragma once

#include "Platform/UIKit/Views/ContentSizeCategory.h"
#include "Platform/UIKit/Views/UserInterfaceIdiom.h"

namespace UIKit {

// Raw values as the platform's.
enum class UserInterfaceStyle { unspecified = 0, light = 1, dark = 2 };
enum class UserInterfaceSizeClass { unspecified = 0, compact = 1, regular = 2 };

// The traits a dynamic colour resolves against, and the environment of a view: size classes, style,
// idiom, display scale and text size. Each trait may be unspecified (a display scale of 0). The current
// collection belongs to the calling thread, as the platform's does, and starts unspecified.
struct TraitCollection {
    UserInterfaceStyle userInterfaceStyle = UserInterfaceStyle::unspecified;
    UserInterfaceSizeClass horizontalSizeClass = UserInterfaceSizeClass::unspecified;
    UserInterfaceSizeClass verticalSizeClass = UserInterfaceSizeClass::unspecified;
    UserInterfaceIdiom userInterfaceIdiom = UserInterfaceIdiom::unspecified;
    // Pixels per point; 0 when unspecified.
    double displayScale = 0;
    ContentSizeCategory preferredContentSizeCategory = ContentSizeCategory::unspecified();

    // UITraitCollection(preferredContentSizeCategory:): that category and nothing else specified.
    static TraitCollection withPreferredContentSizeCategory(ContentSizeCategory category);

    static TraitCollection current();
    static void setCurrent(const TraitCollection& traits);

    // These traits where they are specified, `base`'s elsewhere: how a view's own traits combine
    // with those it inherits.
    TraitCollection overriding(const TraitCollection& base) const noexcept;

    bool operator==(const TraitCollection&) const = default;
};

} // namespace UIKit
