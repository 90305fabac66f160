#pragma once

#include "Platform/Combine/Subscriber.h"

#include <memory>

namespace Combine {

// Describes a stream of Output values that ends with a completion (or a Failure). Subscribing does
// not change the description, so publishers that are values can be subscribed to any number of times.
template<class OutputType, class FailureType> class Publisher {
public:
    using Output = OutputType;
    using Failure = FailureType;

    virtual ~Publisher() = default;

    // Attaches the subscriber: it gets its subscription through receive(subscription).
    virtual void receive(std::shared_ptr<Subscriber<Output, Failure>> subscriber) const = 0;

    void subscribe(std::shared_ptr<Subscriber<Output, Failure>> subscriber) const
    {
        receive(std::move(subscriber));
    }
};

} // namespace Combine
