#pragma once

#include "Platform/Combine/SubjectBase.h"

#include <memory>

namespace Combine {

// A subject that holds a value: each subscriber first gets the value held when it first asks for
// one, then every value sent while it has demand. A value sent to a subscriber without demand is not
// queued; the subscriber gets the latest value once it asks again.
template<class Output, class Failure>
class CurrentValueSubject final : public detail::SubjectBase<Output, Failure> {
public:
    static std::shared_ptr<CurrentValueSubject> create(Output value)
    {
        return std::shared_ptr<CurrentValueSubject>(new CurrentValueSubject(std::move(value)));
    }

    // The latest value sent (or the first one).
    Output value() const { return this->currentValue(); }
    // The same as send(value).
    void setValue(const Output& value) { this->send(value); }

private:
    explicit CurrentValueSubject(Output value)
        : detail::SubjectBase<Output, Failure>(std::optional<Output>(std::move(value)))
    { }
};

} // namespace Combine
