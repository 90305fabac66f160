#pragma once

#include <compare>
#include <cstdint>

namespace Foundation {

// The platform's version triple. Versions order by major, then minor, then patch version: a later
// component counts only when the earlier ones are equal (15.0.0 > 14.5.1).
struct OperatingSystemVersion {
    std::int64_t majorVersion = 0;
    std::int64_t minorVersion = 0;
    std::int64_t patchVersion = 0;

    constexpr auto operator<=>(const OperatingSystemVersion&) const = default;
};

} // namespace Foundation
