#pragma once

#include "OrvaneContracts/Analytics/OrvaneAnalyticsHelper.h"

#include <string>

namespace OrvaneContracts {

// An event in Amplitude's own terms, handed to AmplitudeManager::log. Held by shared pointer. Its
// third operation, which nothing in the system calls, is the host's to add.
class AmplitudeEvent {
public:
    virtual ~AmplitudeEvent() = default;

    virtual std::string name() const = 0;
    virtual OrvaneAnalyticsParameters parameters() const = 0;

protected:
    AmplitudeEvent() = default;
    AmplitudeEvent(const AmplitudeEvent&) = default;
    AmplitudeEvent& operator=(const AmplitudeEvent&) = default;
};

} // namespace OrvaneContracts
