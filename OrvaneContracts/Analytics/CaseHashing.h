#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace OrvaneContracts::Detail {

// The hash of an enumeration case that may carry a text: the case's position, then the text.
inline std::size_t hashCase(std::size_t position, std::string_view text = {}) noexcept
{
    std::size_t seed = std::hash<std::size_t>()(position);
    return seed ^ (std::hash<std::string_view>()(text) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

} // namespace OrvaneContracts::Detail
