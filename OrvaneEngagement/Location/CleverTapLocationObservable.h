#pragma once

#include "Platform/Combine/AnyPublisher.h"
#include "Platform/Combine/Never.h"
#include "Platform/CoreLocation/Location.h"

namespace OrvaneEngagement {

// A source of device coordinates for the engagement SDK.
class CleverTapLocationObservable {
public:
    using CoordinatePublisher = Combine::AnyPublisher<CoreLocation::LocationCoordinate2D, Combine::Never>;

    virtual ~CleverTapLocationObservable() = default;

    virtual void startObserving() = 0;
    // Coordinates as they arrive, on the thread they arrive on.
    virtual CoordinatePublisher coordinatePublisher() const = 0;

protected:
    CleverTapLocationObservable() = default;
    CleverTapLocationObservable(const CleverTapLocationObservable&) = default;
    CleverTapLocationObservable& operator=(const CleverTapLocationObservable&) = default;
};

} // namespace OrvaneEngagement
