/*
 * Reduces connectivity to a two-way answer with integer raw values and a list of its cases, in
 * raw-value order.
 */
#pragma once

#include "Platform/Swift/RawRepresentable.h"

#include <array>

namespace QVFrameworkCoreLogic {

enum class ConnectivityState : int {
    offline = 0,
    online = 1,
};

} // namespace QVFrameworkCoreLogic

template<> struct Swift::CaseIterable<QVFrameworkCoreLogic::ConnectivityState> {
    using State = QVFrameworkCoreLogic::ConnectivityState;
    static constexpr std::array allCases { State::offline, State::online };
};
