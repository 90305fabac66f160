#pragma once

#include "Platform/Swift/RawRepresentable.h"

#include <array>

namespace QVFrameworkCoreLogic {

// The answer to adding a delegate for location fixes.
enum class LocationControllerResult : int {
    servicesDisabled = 0, // location services are off; the delegate is not stored
    notAuthorized = 1, // the user refused (restricted or denied); the delegate is not stored
    authorizationRequested = 2, // nobody has decided yet; stored, and authorization is requested
    updating = 3, // authorized; stored, and updates run
};

} // namespace QVFrameworkCoreLogic

template<> struct Swift::CaseIterable<QVFrameworkCoreLogic::LocationControllerResult> {
    using Result = QVFrameworkCoreLogic::LocationControllerResult;
    static constexpr std::array allCases { Result::servicesDisabled, Result::notAuthorized,
        Result::authorizationRequested, Result::updating };
};
