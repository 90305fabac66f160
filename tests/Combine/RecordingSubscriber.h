/*
 * A subscriber for tests that stores the subscriptions, values and completions it is given, so
 * that a test can check them afterwards. Its two demands, fixed at construction, steer how much
 * the publisher may send, and request() and cancel() let a test act on the stored subscription
 * later. One mutex guards the recorded state, and the getters return copies, so publishers may
 * deliver from other threads while a test reads.
 */
#pragma once

#include "Platform/Combine/Subscriber.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace CombineTesting {

// Records what it receives; asks for `initialDemand` on subscription and `demandPerValue` after each value.
template<class Input, class Failure>
class RecordingSubscriber final : public Combine::Subscriber<Input, Failure> {
public:
    using Demand = Combine::Subscribers::Demand;

    explicit RecordingSubscriber(
        Demand initialDemand = Demand::unlimited(), Demand demandPerValue = Demand::none())
        : m_initialDemand(initialDemand)
        , m_demandPerValue(demandPerValue)
    { }

    void receive(std::shared_ptr<Combine::Subscription> subscription) override
    {
        {
            std::lock_guard lock(m_lock);
            m_subscription = subscription;
            ++m_subscriptions;
        }
        // Requested after the lock is released: a publisher may deliver during request(), and that
        // calls receive() on this same object, which takes the non-recursive mutex again.
        if (m_initialDemand != Demand::none())
            subscription->request(m_initialDemand);
    }
    Demand receive(const Input& input) override
    {
        std::lock_guard lock(m_lock);
        m_values.push_back(input);
        return m_demandPerValue;
    }
    void receive(Combine::Subscribers::Completion<Failure> completion) override
    {
        std::lock_guard lock(m_lock);
        m_completions.push_back(std::move(completion));
        // Once completed, the subscription is let go, so later calls to request() and cancel() do
        // nothing.
        m_subscription.reset();
    }

    void request(Demand demand)
    {
        if (auto subscription = this->subscription())
            subscription->request(demand);
    }
    void cancel()
    {
        // Moved out under the lock and cancelled outside it, so cancel() may call back into this
        // object. The move leaves the member null, which makes a second cancel() harmless.
        std::shared_ptr<Combine::Subscription> subscription;
        {
            std::lock_guard lock(m_lock);
            subscription = std::move(m_subscription);
        }
        if (subscription)
            subscription->cancel();
    }

    std::shared_ptr<Combine::Subscription> subscription() const
    {
        std::lock_guard lock(m_lock);
        return m_subscription;
    }
    std::vector<Input> values() const
    {
        std::lock_guard lock(m_lock);
        return m_values;
    }
    std::vector<Combine::Subscribers::Completion<Failure>> completions() const
    {
        std::lock_guard lock(m_lock);
        return m_completions;
    }
    int subscriptions() const
    {
        std::lock_guard lock(m_lock);
        return m_subscriptions;
    }

private:
    const Demand m_initialDemand;
    const Demand m_demandPerValue;
    mutable std::mutex m_lock;
    // Null before the first subscription and again after a completion or cancel().
    std::shared_ptr<Combine::Subscription> m_subscription;
    std::vector<Input> m_values;
    std::vector<Combine::Subscribers::Completion<Failure>> m_completions;
    int m_subscriptions = 0;
};

} // namespace CombineTesting
