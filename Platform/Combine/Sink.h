/*
 * Connects a publisher to closures and gives the caller one handle that stops the stream. The free
 * functions make a Sink, subscribe it and wrap it in an AnyCancellable; when the subscription
 * arrives, the Sink requests unlimited demand from it. Values go straight to the value closure,
 * and a completion or a cancel drops the subscription for good. The lock guards the subscription
 * and the finished flag, while the closures run outside it.
 */
#pragma once

#include "Platform/Combine/AnyCancellable.h"
#include "Platform/Combine/Never.h"
#include "Platform/Combine/Publisher.h"

#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace Combine {

namespace Subscribers {

// A subscriber that asks for every value and hands values and the completion to two closures.
template<class Input, class Failure>
class Sink final : public Subscriber<Input, Failure>,
                   public Cancellable,
                   public std::enable_shared_from_this<Sink<Input, Failure>> {
public:
    using ReceiveCompletion = std::function<void(Completion<Failure>)>;
    using ReceiveValue = std::function<void(const Input&)>;

    static std::shared_ptr<Sink> create(ReceiveCompletion receiveCompletion, ReceiveValue receiveValue)
    {
        return std::shared_ptr<Sink>(new Sink(std::move(receiveCompletion), std::move(receiveValue)));
    }

    void receive(std::shared_ptr<Subscription> subscription) override
    {
        {
            std::unique_lock lock(m_lock);
            // Refuses a second subscription, or one that arrives after a completion or cancel. The
            // lock is released first, so that cancel can call back into this object without
            // deadlock.
            if (m_subscription || m_finished) {
                lock.unlock();
                subscription->cancel();
                return;
            }
            m_subscription = subscription;
        }
        // Requested outside the lock, since a publisher may complete during this call, and the
        // completion takes m_lock.
        subscription->request(Demand::unlimited());
    }

    Demand receive(const Input& input) override
    {
        if (m_receiveValue)
            m_receiveValue(input);
        // No further demand is needed: unlimited stays unlimited.
        return Demand::none();
    }

    void receive(Completion<Failure> completion) override
    {
        // Declared outside the locked block, so the subscription is never destroyed while m_lock
        // is held.
        std::shared_ptr<Subscription> released;
        {
            std::lock_guard lock(m_lock);
            m_finished = true;
            released = std::move(m_subscription);
        }
        if (m_receiveCompletion)
            m_receiveCompletion(std::move(completion));
    }

    void cancel() override
    {
        std::shared_ptr<Subscription> subscription;
        {
            std::lock_guard lock(m_lock);
            // Set even when no subscription has arrived yet, so that a later one is cancelled on
            // arrival.
            m_finished = true;
            subscription = std::move(m_subscription);
        }
        if (subscription)
            subscription->cancel();
    }

private:
    Sink(ReceiveCompletion receiveCompletion, ReceiveValue receiveValue)
        : m_receiveCompletion(std::move(receiveCompletion))
        , m_receiveValue(std::move(receiveValue))
    { }

    const ReceiveCompletion m_receiveCompletion;
    const ReceiveValue m_receiveValue;
    std::mutex m_lock;
    std::shared_ptr<Subscription> m_subscription;
    bool m_finished = false;
};

} // namespace Subscribers

// Subscribes a Sink; the subscription lasts until the returned cancellable is cancelled or destroyed.
template<class Output, class Failure>
AnyCancellable sink(const Publisher<Output, Failure>& publisher,
    std::type_identity_t<std::function<void(Subscribers::Completion<Failure>)>> receiveCompletion,
    std::type_identity_t<std::function<void(const Output&)>> receiveValue)
{
    auto subscriber
        = Subscribers::Sink<Output, Failure>::create(std::move(receiveCompletion), std::move(receiveValue));
    publisher.subscribe(subscriber);
    // The handle shares ownership of the Sink, and discarding the returned value cancels the
    // stream at once.
    return AnyCancellable(std::shared_ptr<Cancellable>(subscriber));
}

// For streams that cannot fail.
template<class Output>
AnyCancellable sink(const Publisher<Output, Never>& publisher,
    std::type_identity_t<std::function<void(const Output&)>> receiveValue)
{
    return sink(publisher, nullptr, std::move(receiveValue));
}

} // namespace Combine
