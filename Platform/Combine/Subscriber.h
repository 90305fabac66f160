#pragma once

#include "Platform/Combine/CombineIdentifier.h"
#include "Platform/Combine/Completion.h"
#include "Platform/Combine/Demand.h"
#include "Platform/Combine/Subscription.h"

#include <memory>

namespace Combine {

// Receives one stream: first its subscription, then values (no more than it asked for), then at most
// one completion. What receive(value) returns adds to its demand.
template<class InputType, class FailureType> class Subscriber : public CustomCombineIdentifierConvertible {
public:
    using Input = InputType;
    using Failure = FailureType;

    virtual void receive(std::shared_ptr<Subscription> subscription) = 0;
    virtual Subscribers::Demand receive(const Input& input) = 0;
    virtual void receive(Subscribers::Completion<Failure> completion) = 0;
};

} // namespace Combine
