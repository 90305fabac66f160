#pragma once

#include "Platform/Foundation/Dates/Date.h"

namespace CoreLocation {

// Degrees of latitude and longitude (WGS 84).
struct LocationCoordinate2D {
    double latitude = 0;
    double longitude = 0;

    constexpr bool operator==(const LocationCoordinate2D&) const = default;
};

// The best accuracy a manager can be asked for (the platform's constant).
inline constexpr double LocationAccuracyBest = -1.0;

// One location fix: where, how precisely (metres; negative means invalid) and when.
struct Location {
    LocationCoordinate2D coordinate;
    double altitude = 0;
    double horizontalAccuracy = 0;
    double verticalAccuracy = -1;
    Foundation::Date timestamp;

    constexpr bool operator==(const Location&) const = default;
};

} // namespace CoreLocation
