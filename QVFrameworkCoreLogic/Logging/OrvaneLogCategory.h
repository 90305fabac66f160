#pragma once

#include <concepts>
#include <string_view>

namespace QVFrameworkCoreLogic {

// A module's category enumeration: each value has a raw text, and `default_()` is the module's
// general category.
template<class C>
concept OrvaneLogCategory = std::copyable<C> && requires(const C& category)
{
    {
        category.rawValue()
        } -> std::convertible_to<std::string_view>;
    {
        C::default_()
        } -> std::same_as<C>;
};

} // namespace QVFrameworkCoreLogic
