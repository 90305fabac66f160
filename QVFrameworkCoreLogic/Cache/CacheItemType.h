#pragma once

#include "Platform/Swift/RawRepresentable.h"

#include <array>
#include <cstdint>

namespace QVFrameworkCoreLogic {

// Where an entry's value lives, stored by raw value.
enum class CacheItemType : std::int64_t {
    // Inside the entry's keyed form, in its database row: a value a keyed archive can hold.
    serialized = 0,
    // In a payload file holding the bytes as they are.
    rawDataToFile = 1,
    // In a payload file holding the image in PNG form.
    image = 2,
};

} // namespace QVFrameworkCoreLogic

template<> struct Swift::CaseIterable<QVFrameworkCoreLogic::CacheItemType> {
    static constexpr std::array allCases { QVFrameworkCoreLogic::CacheItemType::serialized,
        QVFrameworkCoreLogic::CacheItemType::rawDataToFile, QVFrameworkCoreLogic::CacheItemType::image };
};
