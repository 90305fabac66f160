#pragma once

#include <compare>
#include <cstdint>

namespace Foundation {

// A place in a list of lists: an item (a table's row) in a section. Ordered by section, then item.
struct IndexPath {
    std::int64_t section = 0;
    std::int64_t item = 0;

    static constexpr IndexPath forItem(std::int64_t item, std::int64_t section) noexcept
    {
        return { section, item };
    }
    static constexpr IndexPath forRow(std::int64_t row, std::int64_t section) noexcept
    {
        return { section, row };
    }
    constexpr std::int64_t row() const noexcept { return item; }

    constexpr auto operator<=>(const IndexPath&) const = default;
};

} // namespace Foundation
