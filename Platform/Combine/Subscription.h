#pragma once

#include "Platform/Combine/Cancellable.h"
#include "Platform/Combine/CombineIdentifier.h"
#include "Platform/Combine/Demand.h"

namespace Combine {

// The link between a publisher and one subscriber: the subscriber asks for values through it, and
// stops them by cancelling it.
class Subscription : public Cancellable, public CustomCombineIdentifierConvertible {
public:
    // Adds to the demand; a publisher sends no more values than were asked for.
    virtual void request(Subscribers::Demand demand) = 0;
};

namespace Subscriptions {

// A subscription that delivers nothing (given to subscribers of a stream that has already ended).
class Empty final : public Subscription {
public:
    void request(Subscribers::Demand) override { }
    void cancel() override { }
};

} // namespace Subscriptions

} // namespace Combine
