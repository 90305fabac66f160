#pragma once

#include "Platform/Swift/RawRepresentable.h"

#include <array>
#include <cstdint>

namespace CoreLocation {

// What the user allowed the app to do with location services.
enum class AuthorizationStatus : std::int32_t {
    notDetermined = 0,
    restricted = 1,
    denied = 2,
    authorizedAlways = 3,
    authorizedWhenInUse = 4,
};

} // namespace CoreLocation

template<> struct Swift::CaseIterable<CoreLocation::AuthorizationStatus> {
    using Status = CoreLocation::AuthorizationStatus;
    static constexpr std::array allCases { Status::notDetermined, Status::restricted, Status::denied,
        Status::authorizedAlways, Status::authorizedWhenInUse };
};
