#pragma once

namespace UIKit {

// Raw values as the platform's.
enum class UserInterfaceStyle { unspecified = 0, light = 1, dark = 2 };
enum class UserInterfaceSizeClass { unspecified = 0, compact = 1, regular = 2 };

// The traits a dynamic colour resolves against, and the size classes of a view's environment. The
// current collection belongs to the calling thread, as the platform's does, and starts unspecified.
struct TraitCollection {
    UserInterfaceStyle userInterfaceStyle = UserInterfaceStyle::unspecified;
    UserInterfaceSizeClass horizontalSizeClass = UserInterfaceSizeClass::unspecified;
    UserInterfaceSizeClass verticalSizeClass = UserInterfaceSizeClass::unspecified;

    static TraitCollection current();
    static void setCurrent(const TraitCollection& traits);

    bool operator==(const TraitCollection&) const = default;
};

} // namespace UIKit
