#pragma once

#include "Platform/Swift/RawRepresentable.h"

#include <array>

namespace QVFrameworkCoreLogic {

// The kind of link the device reaches the network through. `wifi` stands for any reachable route
// that is not the cellular one.
enum class ConnectionType : int {
    none = 0,
    wifi = 1,
    cellular = 2,
};

} // namespace QVFrameworkCoreLogic

template<> struct Swift::CaseIterable<QVFrameworkCoreLogic::ConnectionType> {
    using Type = QVFrameworkCoreLogic::ConnectionType;
    static constexpr std::array allCases { Type::none, Type::wifi, Type::cellular };
};
