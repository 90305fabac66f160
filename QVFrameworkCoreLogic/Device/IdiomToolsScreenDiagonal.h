#pragma once

#include "Platform/Swift/RawRepresentable.h"

#include <array>

namespace QVFrameworkCoreLogic {

// A screen's diagonal; the raw value is tenths of an inch. Cases compare (and hash) by raw value.
enum class IdiomToolsScreenDiagonal {
    inch3_5 = 35,
    inch4_0 = 40,
    inch4_7 = 47,
    inch5_4 = 54,
    inch5_5 = 55,
    inch6_1 = 61,
    inch6_3 = 63,
    inch6_5 = 65,
    inch6_7 = 67,
    inch6_9 = 69,
    inch8_3 = 83,
    inch9_7 = 97,
    inch10_2 = 102,
    inch10_5 = 105,
    inch10_9 = 109,
    inch11_0 = 110,
    inch12_9 = 129
};

} // namespace QVFrameworkCoreLogic

template<> struct Swift::CaseIterable<QVFrameworkCoreLogic::IdiomToolsScreenDiagonal> {
    using D = QVFrameworkCoreLogic::IdiomToolsScreenDiagonal;
    static constexpr std::array allCases { D::inch3_5, D::inch4_0, D::inch4_7, D::inch5_4, D::inch5_5,
        D::inch6_1, D::inch6_3, D::inch6_5, D::inch6_7, D::inch6_9, D::inch8_3, D::inch9_7, D::inch10_2,
        D::inch10_5, D::inch10_9, D::inch11_0, D::inch12_9 };
};
