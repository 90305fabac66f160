#pragma once

#include "Platform/Combine/Publisher.h"

#include <memory>

namespace Combine {

// A publisher that code feeds by hand. Once it has sent a completion, further values and completions
// reach nobody, and new subscribers get the completion at once.
template<class Output, class Failure> class Subject : public Publisher<Output, Failure> {
public:
    virtual void send(const Output& value) = 0;
    virtual void send(Subscribers::Completion<Failure> completion) = 0;
    // Lets the subject subscribe to an upstream publisher: it asks that subscription for every value.
    virtual void send(std::shared_ptr<Subscription> subscription) = 0;
};

} // namespace Combine
