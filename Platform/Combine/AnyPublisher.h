#pragma once

#include "Platform/Combine/Publisher.h"

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

namespace Combine {

// A publisher with its type erased: only Output and Failure remain. Copies share the wrapped publisher;
// a wrapped subject stays alive while an erased publisher over it exists.
template<class Output, class Failure> class AnyPublisher final : public Publisher<Output, Failure> {
public:
    explicit AnyPublisher(std::shared_ptr<const Publisher<Output, Failure>> publisher)
        : m_box(std::move(publisher))
    { }
    // Wraps a copy of a publisher value.
    template<class P>
    requires(
        std::derived_from<P,
            Publisher<Output, Failure>> && !std::same_as<P, AnyPublisher>) explicit AnyPublisher(P publisher)
        : m_box(std::make_shared<P>(std::move(publisher)))
    { }

    void receive(std::shared_ptr<Subscriber<Output, Failure>> subscriber) const override
    {
        m_box->receive(std::move(subscriber));
    }

private:
    std::shared_ptr<const Publisher<Output, Failure>> m_box;
};

template<class P> AnyPublisher<typename P::Output, typename P::Failure> eraseToAnyPublisher(P publisher)
{
    if constexpr (std::is_same_v<P, AnyPublisher<typename P::Output, typename P::Failure>>)
        return publisher;
    else
        return AnyPublisher<typename P::Output, typename P::Failure>(std::move(publisher));
}

template<class P>
AnyPublisher<typename P::Output, typename P::Failure> eraseToAnyPublisher(std::shared_ptr<P> publisher)
{
    return AnyPublisher<typename P::Output, typename P::Failure>(
        std::shared_ptr<const Publisher<typename P::Output, typename P::Failure>>(std::move(publisher)));
}

} // namespace Combine
