#pragma once

#include "Platform/Combine/Publisher.h"
#include "Platform/Combine/Subscriber.h"
#include "Platform/Combine/Subscription.h"
#include "Platform/Dispatch/Queue.h"

#include <memory>
#include <mutex>
#include <utility>

namespace Combine {

namespace Publishers {

// Delivers the upstream's values and completion on a queue: each one is handed to the downstream by
// a block of its own on that queue, in the upstream's order when the queue is serial (the main queue
// is). The subscription and the downstream's requests and cancellation pass straight through, on the
// caller's thread. After a cancellation, blocks still queued deliver nothing.
template<class Upstream>
class ReceiveOn final : public Publisher<typename Upstream::Output, typename Upstream::Failure> {
public:
    using Output = typename Upstream::Output;
    using Failure = typename Upstream::Failure;

    ReceiveOn(Upstream upstream, std::shared_ptr<Dispatch::Queue> queue)
        : m_upstream(std::move(upstream))
        , m_queue(std::move(queue))
    { }

    const Upstream& upstream() const noexcept { return m_upstream; }
    const std::shared_ptr<Dispatch::Queue>& queue() const noexcept { return m_queue; }

    void receive(std::shared_ptr<Subscriber<Output, Failure>> subscriber) const override
    {
        m_upstream.subscribe(std::make_shared<Inner>(std::move(subscriber), m_queue));
    }

private:
    // Subscriber to the upstream and subscription of the downstream in one. It holds the downstream
    // until the stream ends or is cancelled, which is what breaks the pair's cycle.
    class Inner final : public Subscriber<Output, Failure>,
                        public Subscription,
                        public std::enable_shared_from_this<Inner> {
    public:
        Inner(std::shared_ptr<Subscriber<Output, Failure>> downstream, std::shared_ptr<Dispatch::Queue> queue)
            : m_downstream(std::move(downstream))
            , m_queue(std::move(queue))
        { }

        CombineIdentifier combineIdentifier() const override { return CombineIdentifier(this); }

        void receive(std::shared_ptr<Subscription> subscription) override
        {
            std::shared_ptr<Subscriber<Output, Failure>> downstream;
            {
                std::unique_lock lock(m_lock);
                if (m_upstream || !m_downstream) {
                    lock.unlock();
                    subscription->cancel();
                    return;
                }
                m_upstream = subscription;
                downstream = m_downstream;
            }
            downstream->receive(std::static_pointer_cast<Subscription>(this->shared_from_this()));
        }

        Subscribers::Demand receive(const Output& input) override
        {
            m_queue->async([self = this->shared_from_this(), input] {
                auto downstream = self->liveDownstream();
                if (!downstream)
                    return;
                auto more = downstream->receive(input);
                if (more > 0)
                    self->request(more);
            });
            // What the downstream asks for when it gets the value is passed on then.
            return Subscribers::Demand::none();
        }

        void receive(Subscribers::Completion<Failure> completion) override
        {
            m_queue->async([self = this->shared_from_this(), completion = std::move(completion)]() mutable {
                std::shared_ptr<Subscriber<Output, Failure>> downstream;
                {
                    std::lock_guard lock(self->m_lock);
                    downstream = std::move(self->m_downstream);
                    self->m_upstream.reset();
                }
                if (downstream)
                    downstream->receive(std::move(completion));
            });
        }

        void request(Subscribers::Demand demand) override
        {
            std::shared_ptr<Subscription> upstream;
            {
                std::lock_guard lock(m_lock);
                if (!m_downstream)
                    return;
                upstream = m_upstream;
            }
            if (upstream)
                upstream->request(demand);
        }

        void cancel() override
        {
            std::shared_ptr<Subscription> upstream;
            std::shared_ptr<Subscriber<Output, Failure>> downstream;
            {
                std::lock_guard lock(m_lock);
                upstream = std::move(m_upstream);
                downstream = std::move(m_downstream);
            }
            if (upstream)
                upstream->cancel();
            // `downstream` is released here, outside the lock.
        }

    private:
        std::shared_ptr<Subscriber<Output, Failure>> liveDownstream()
        {
            std::lock_guard lock(m_lock);
            return m_downstream;
        }

        std::mutex m_lock;
        std::shared_ptr<Subscriber<Output, Failure>> m_downstream;
        std::shared_ptr<Subscription> m_upstream;
        const std::shared_ptr<Dispatch::Queue> m_queue;
    };

    Upstream m_upstream;
    std::shared_ptr<Dispatch::Queue> m_queue;
};

} // namespace Publishers

// The platform's `receive(on:)` with a dispatch queue as the scheduler (the main queue, typically).
template<class P> Publishers::ReceiveOn<P> receiveOn(P publisher, std::shared_ptr<Dispatch::Queue> queue)
{
    return Publishers::ReceiveOn<P>(std::move(publisher), std::move(queue));
}

} // namespace Combine
