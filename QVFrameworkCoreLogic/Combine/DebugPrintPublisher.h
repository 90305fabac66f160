#pragma once

#include "Platform/Combine/CombineIdentifier.h"
#include "Platform/Combine/Publisher.h"

#include <memory>
#include <string>
#include <utility>

namespace QVFrameworkCoreLogic {

// A pass-through stage that can be put into a publisher chain under a text prefix: the same
// subscription, values, demand and completion reach the downstream subscriber as without it. The
// prefix is kept with the stage and written nowhere.
template<class Upstream>
class DebugPrintPublisher final
    : public Combine::Publisher<typename Upstream::Output, typename Upstream::Failure> {
public:
    using Output = typename Upstream::Output;
    using Failure = typename Upstream::Failure;

    template<class Downstream>
    class DebugPrintSubscriber final
        : public Combine::Subscriber<typename Downstream::Input, typename Downstream::Failure> {
    public:
        DebugPrintSubscriber(std::string prefix, std::shared_ptr<Downstream> downstream)
            : prefix(std::move(prefix))
            , downstream(std::move(downstream))
        { }

        void receive(std::shared_ptr<Combine::Subscription> subscription) override
        {
            downstream->receive(std::move(subscription));
        }
        Combine::Subscribers::Demand receive(const typename Downstream::Input& input) override
        {
            return downstream->receive(input);
        }
        void receive(Combine::Subscribers::Completion<typename Downstream::Failure> completion) override
        {
            downstream->receive(std::move(completion));
        }
        Combine::CombineIdentifier combineIdentifier() const override { return m_combineIdentifier; }

        const std::string prefix;
        const std::shared_ptr<Downstream> downstream;

    private:
        const Combine::CombineIdentifier m_combineIdentifier;
    };

    DebugPrintPublisher(std::string prefix, Upstream upstream)
        : prefix(std::move(prefix))
        , upstream(std::move(upstream))
    { }

    void receive(std::shared_ptr<Combine::Subscriber<Output, Failure>> subscriber) const override
    {
        using Wrapper = DebugPrintSubscriber<Combine::Subscriber<Output, Failure>>;
        upstream.receive(std::make_shared<Wrapper>(prefix, std::move(subscriber)));
    }

    const std::string prefix;
    const Upstream upstream;
};

// Puts a DebugPrintPublisher with the given prefix after `publisher` (a publisher value, such as an
// AnyPublisher).
template<class P> DebugPrintPublisher<P> debugPrint(P publisher, std::string prefix)
{
    return DebugPrintPublisher<P>(std::move(prefix), std::move(publisher));
}

} // namespace QVFrameworkCoreLogic
