#pragma once

#include "OrvaneContracts/Services/Service.h"

namespace OrvaneEngagement {

// The engagement service as host apps and the other modules resolve it from the service container.
// Its operations (events, messages, profiles, identity, push token, observers) and its place among
// the analytics back ends come with the engagement service's event handling.
class OrvaneEngagementService : public virtual OrvaneContracts::Service {
public:
    ~OrvaneEngagementService() override = default;

protected:
    OrvaneEngagementService() = default;
};

} // namespace OrvaneEngagement
