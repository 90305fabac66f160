#pragma once

#include "Platform/UIKit/Views/TraitCollection.h"

#include <type_traits>
#include <utility>

namespace QVFrameworkCoreUI {

// The larger of the display scale and 1, so an unspecified scale (0) counts as 1. Any thread.
double safeDisplayScale(const UIKit::TraitCollection& traits);
// The size of one device pixel in points: 1 / safeDisplayScale.
double pixelSize(const UIKit::TraitCollection& traits);

// A value by one trait. Both values are passed unevaluated, as callables: the trait is read, then
// exactly one of them runs (the chosen one when the trait has that value, else `otherwise`), so an
// unspecified trait always gives `otherwise`. Any thread.
namespace Detail {
template<class Chosen, class Otherwise>
using TraitValue = std::common_type_t<std::invoke_result_t<Chosen&>, std::invoke_result_t<Otherwise&>>;

template<class Chosen, class Otherwise>
TraitValue<Chosen, Otherwise> choose(bool pick, Chosen&& chosen, Otherwise&& otherwise)
{
    if (pick)
        return std::forward<Chosen>(chosen)();
    return std::forward<Otherwise>(otherwise)();
}
} // namespace Detail

template<class Compact, class Otherwise>
Detail::TraitValue<Compact, Otherwise> valueCompact(
    const UIKit::TraitCollection& traits, Compact&& compact, Otherwise&& default_)
{
    return Detail::choose(traits.horizontalSizeClass == UIKit::UserInterfaceSizeClass::compact,
        std::forward<Compact>(compact), std::forward<Otherwise>(default_));
}

template<class Regular, class Otherwise>
Detail::TraitValue<Regular, Otherwise> valueRegular(
    const UIKit::TraitCollection& traits, Regular&& regular, Otherwise&& default_)
{
    return Detail::choose(traits.horizontalSizeClass == UIKit::UserInterfaceSizeClass::regular,
        std::forward<Regular>(regular), std::forward<Otherwise>(default_));
}

template<class Light, class Otherwise>
Detail::TraitValue<Light, Otherwise> valueLight(
    const UIKit::TraitCollection& traits, Light&& light, Otherwise&& default_)
{
    return Detail::choose(traits.userInterfaceStyle == UIKit::UserInterfaceStyle::light,
        std::forward<Light>(light), std::forward<Otherwise>(default_));
}

template<class Dark, class Otherwise>
Detail::TraitValue<Dark, Otherwise> valueDark(
    const UIKit::TraitCollection& traits, Dark&& dark, Otherwise&& default_)
{
    return Detail::choose(traits.userInterfaceStyle == UIKit::UserInterfaceStyle::dark,
        std::forward<Dark>(dark), std::forward<Otherwise>(default_));
}

template<class Phone, class Otherwise>
Detail::TraitValue<Phone, Otherwise> valuePhone(
    const UIKit::TraitCollection& traits, Phone&& phone, Otherwise&& default_)
{
    return Detail::choose(traits.userInterfaceIdiom == UIKit::UserInterfaceIdiom::phone,
        std::forward<Phone>(phone), std::forward<Otherwise>(default_));
}

template<class Pad, class Otherwise>
Detail::TraitValue<Pad, Otherwise> valuePad(
    const UIKit::TraitCollection& traits, Pad&& pad, Otherwise&& default_)
{
    return Detail::choose(traits.userInterfaceIdiom == UIKit::UserInterfaceIdiom::pad, std::forward<Pad>(pad),
        std::forward<Otherwise>(default_));
}

} // namespace QVFrameworkCoreUI
