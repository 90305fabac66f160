#pragma once

#include "Platform/Swift/RawRepresentable.h"

#include <array>
#include <cstdint>

namespace Swift {

// The sign of a number, stored by raw value: plus 0, minus 1.
enum class FloatingPointSign : std::int64_t {
    plus = 0,
    minus = 1,
};

template<> struct CaseIterable<FloatingPointSign> {
    static constexpr std::array allCases { FloatingPointSign::plus, FloatingPointSign::minus };
};

} // namespace Swift
