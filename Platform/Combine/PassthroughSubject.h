#pragma once

#include "Platform/Combine/SubjectBase.h"

#include <memory>

namespace Combine {

// A subject without a current value: a value reaches the subscribers that have demand at the moment
// it is sent; subscribers without demand, and those that subscribe later, never see it.
template<class Output, class Failure>
class PassthroughSubject final : public detail::SubjectBase<Output, Failure> {
public:
    static std::shared_ptr<PassthroughSubject> create()
    {
        return std::shared_ptr<PassthroughSubject>(new PassthroughSubject());
    }

private:
    PassthroughSubject()
        : detail::SubjectBase<Output, Failure>(std::nullopt)
    { }
};

} // namespace Combine
