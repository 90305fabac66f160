#pragma once

#include "QVFrameworkCoreLogic/Extensions/ExtensionSupport.h"

#include <concepts>
#include <iterator>
#include <ranges>

namespace QVFrameworkCoreLogic {

// subscript(safe:): the element at a position, or nothing when the position is not one of the
// collection's element positions (the end position is not one). Constant time for random-access
// collections; a walk of at most `position` steps for the others.
template<std::ranges::forward_range C, std::integral I>
Detail::Absentable<std::ranges::range_value_t<C>> safe(const C& collection, I position)
{
    std::int64_t index = Detail::signedIndex(position);
    if (index < 0)
        return {};
    auto offset = static_cast<std::ranges::range_difference_t<C>>(index);
    if constexpr (std::ranges::sized_range<C>) {
        if (offset >= std::ranges::ssize(collection))
            return {};
            // GCC 12 warns about the element read for constant out-of-range positions that the check above
            // has already turned away.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
        return *std::ranges::next(std::ranges::begin(collection), offset);
#pragma GCC diagnostic pop
    } else {
        auto end = std::ranges::end(collection);
        auto it = std::ranges::next(std::ranges::begin(collection), offset, end);
        if (it == end)
            return {};
        return *it;
    }
}

// True when the collection has at least one element.
template<std::ranges::range C> bool isNotEmpty(const C& collection)
{
    return !std::ranges::empty(collection);
}

} // namespace QVFrameworkCoreLogic
