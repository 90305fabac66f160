/*
 * Fans values and one completion out to a list of subscribers, each reached through its own
 * conduit. receive() lists a conduit and hands it over as the subscription; send() copies the list
 * under the subject's lock, then offers the value to each conduit with that lock released. A
 * subject built with a value also stores the latest one, which a conduit fetches through
 * currentValue() when demand comes late. Locks nest one way, conduit before subject, because
 * request() reads the subject while holding its conduit's lock; nesting them the other way could
 * deadlock.
 */
#pragma once

#include "Platform/Combine/Subject.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace Combine::detail {

// What PassthroughSubject and CurrentValueSubject share: the list of subscribers, each behind its own
// subscription (a conduit) that keeps that subscriber's demand, and the completion once sent.
//
// No lock is held while a subscriber is called, so subscribers may request, cancel or send from inside
// their callbacks. Calls into one subscriber are serialised by its conduit.
template<class Output, class Failure>
class SubjectBase : public Subject<Output, Failure>,
                    public std::enable_shared_from_this<SubjectBase<Output, Failure>> {
public:
    using Downstream = std::shared_ptr<Subscriber<Output, Failure>>;
    using Completion = Subscribers::Completion<Failure>;
    using Demand = Subscribers::Demand;

    SubjectBase(const SubjectBase&) = delete;
    SubjectBase& operator=(const SubjectBase&) = delete;

    // Subscribers of a subject that goes away get nothing more; upstream subscriptions are cancelled.
    ~SubjectBase() override
    {
        // Needs no lock: the last owner is gone, so a conduit's weak parent no longer locks and a
        // cancel() made meanwhile cannot reach remove() and change the list under this loop.
        for (auto& conduit : m_conduits)
            conduit->detach();
        for (auto& upstream : m_upstreams)
            upstream->cancel();
    }

    void receive(Downstream subscriber) const override
    {
        if (!subscriber)
            return;
        std::unique_lock lock(m_lock);
        if (m_completion) {
            Completion completion = *m_completion;
            lock.unlock();
            subscriber->receive(std::make_shared<Subscriptions::Empty>());
            subscriber->receive(std::move(completion));
            return;
        }
        // weak_from_this() gives a usable parent only when a shared_ptr owns the subject; without
        // one the conduit could neither replay the value nor remove itself.
        auto conduit = std::make_shared<Conduit>(this->weak_from_this(), subscriber, m_current.has_value());
        // Listed before the subscriber sees its subscription, so a value sent from inside that
        // callback already finds the conduit.
        m_conduits.push_back(conduit);
        lock.unlock();
        subscriber->receive(std::shared_ptr<Subscription>(conduit));
    }

    void send(const Output& value) override
    {
        std::vector<std::shared_ptr<Conduit>> conduits;
        {
            std::lock_guard lock(m_lock);
            if (m_completion)
                return;
            // Holds a value only if the subject was built with one, so the other kind never starts
            // storing. Stored before the offers, so a request() in between reads the new value.
            if (m_current)
                m_current = value;
            conduits = m_conduits;
        }
        for (auto& conduit : conduits)
            conduit->offer(value);
    }

    void send(Completion completion) override
    {
        std::vector<std::shared_ptr<Conduit>> conduits;
        {
            std::lock_guard lock(m_lock);
            if (m_completion)
                return;
            // Set in the same locked step that empties the list, so a subscriber arriving
            // meanwhile is either in the list taken here or finds the completion in receive().
            m_completion = completion;
            conduits = std::exchange(m_conduits, {});
        }
        for (auto& conduit : conduits)
            conduit->finish(completion);
    }

    void send(std::shared_ptr<Subscription> subscription) override
    {
        if (!subscription)
            return;
        bool completed;
        {
            std::lock_guard lock(m_lock);
            completed = m_completion.has_value();
            if (!completed)
                m_upstreams.push_back(subscription);
        }
        // Called unlocked, since an upstream may answer request() by sending into this subject at
        // once, and m_lock is not recursive.
        if (completed)
            subscription->cancel();
        else
            subscription->request(Demand::unlimited());
    }

protected:
    explicit SubjectBase(std::optional<Output> currentValue)
        : m_current(std::move(currentValue))
    { }

    // The value a current-value subject holds.
    Output currentValue() const
    {
        std::lock_guard lock(m_lock);
        // Must not be reached without a value. request() keeps to this: m_delivered is false only
        // in conduits made while m_current was set, and m_current is never cleared.
        return *m_current;
    }

private:
    class Conduit final : public Subscription {
    public:
        Conduit(std::weak_ptr<const SubjectBase> parent, Downstream downstream, bool replaysCurrentValue)
            : m_parent(std::move(parent))
            , m_downstream(std::move(downstream))
            , m_replaysCurrentValue(replaysCurrentValue)
            , m_delivered(!replaysCurrentValue)
        { }

        void request(Demand demand) override
        {
            if (demand == Demand::none())
                return;
            Downstream downstream;
            std::optional<Output> pending;
            {
                std::lock_guard lock(m_lock);
                if (!m_downstream)
                    return;
                m_demand += demand;
                // The replay uses up one unit of demand: request(3) on a fresh conduit of a
                // current-value subject delivers the stored value and leaves 2 for later sends.
                if (!m_delivered) {
                    if (auto parent = m_parent.lock()) {
                        pending = parent->currentValue();
                        m_delivered = true;
                        m_demand -= 1;
                        downstream = m_downstream;
                    }
                }
            }
            if (pending)
                deliver(downstream, *pending);
        }

        void cancel() override
        {
            Downstream released;
            {
                std::lock_guard lock(m_lock);
                // An empty m_downstream marks the conduit as ended, and request() and offer() then
                // return early. The subscriber is let go after the guard, so its destructor may
                // call into this conduit.
                released = std::move(m_downstream);
            }
            if (auto parent = m_parent.lock())
                parent->remove(this);
        }

        // A value from the subject: delivered when demanded, else dropped (a current-value subject
        // delivers its latest value once demand comes).
        void offer(const Output& value)
        {
            Downstream downstream;
            {
                std::lock_guard lock(m_lock);
                if (!m_downstream)
                    return;
                if (m_demand == Demand::none()) {
                    // The next request() then fetches the latest value, not each missed one: if 5
                    // and then 6 are dropped, only 6 is delivered.
                    if (m_replaysCurrentValue)
                        m_delivered = false;
                    return;
                }
                m_demand -= 1;
                m_delivered = true;
                downstream = m_downstream;
            }
            deliver(downstream, value);
        }

        void finish(const Completion& completion)
        {
            Downstream downstream;
            {
                std::lock_guard lock(m_lock);
                // Taking the subscriber out lets at most one completion through, and none after an
                // earlier cancel().
                downstream = std::move(m_downstream);
            }
            if (downstream) {
                std::lock_guard serial(m_downstreamLock);
                downstream->receive(completion);
            }
        }

        // The subject is going away: let go of the subscriber without telling it anything.
        void detach()
        {
            // Declared before the guard so that the subscriber is released after unlocking.
            Downstream released;
            std::lock_guard lock(m_lock);
            released = std::move(m_downstream);
        }

    private:
        void deliver(const Downstream& downstream, const Output& value)
        {
            Demand more;
            {
                std::lock_guard serial(m_downstreamLock);
                more = downstream->receive(value);
            }
            if (more != Demand::none()) {
                std::lock_guard lock(m_lock);
                // Demand returned by a subscriber that was cancelled or finished during the call
                // is discarded.
                if (m_downstream)
                    m_demand += more;
            }
        }

        // Weak because the subject owns its conduits; a strong pointer back would keep both alive.
        std::weak_ptr<const SubjectBase> m_parent;
        std::mutex m_lock; // guards the fields below
        Downstream m_downstream;
        Demand m_demand = Demand::none();
        const bool m_replaysCurrentValue;
        bool m_delivered;
        // Serialises calls into the subscriber; recursive, so a subscriber may send into the subject.
        std::recursive_mutex m_downstreamLock;
    };

    void remove(const Conduit* conduit) const
    {
        // Outlives the guard, so the list's reference is dropped unlocked. A conduit no longer
        // listed, as after a completion, is ignored.
        std::shared_ptr<Conduit> removed;
        std::lock_guard lock(m_lock);
        auto it = std::find_if(m_conduits.begin(), m_conduits.end(),
            [conduit](const std::shared_ptr<Conduit>& entry) { return entry.get() == conduit; });
        if (it != m_conduits.end()) {
            removed = std::move(*it);
            m_conduits.erase(it);
        }
    }

    mutable std::mutex m_lock; // guards the fields below
    mutable std::vector<std::shared_ptr<Conduit>> m_conduits;
    std::optional<Completion> m_completion;
    std::vector<std::shared_ptr<Subscription>> m_upstreams;
    std::optional<Output> m_current;
};

} // namespace Combine::detail
