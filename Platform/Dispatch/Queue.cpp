/*
 * Implements the queues that run on the thread pool, and the parts shared by all queues. An async
 * block becomes an Item that enqueue lines up or hands straight to the pool, while sync on these
 * queues runs the block on the calling thread once it has a turn. Serial and concurrent queues
 * guard their line and turn state with a mutex, and whoever ends a turn must pass it on, or the
 * waiting items stall. Running threads note the queue in t_runningQueues, which isCurrent reads to
 * catch a sync that would wait for itself.
 */
#include "Platform/Dispatch/Queue.h"

#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Dispatch/QueueInternals.h"
#include "Platform/Dispatch/ThreadPool.h"
#include "Platform/Dispatch/Timers.h"
#include "Platform/Swift/FatalError.h"

#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace Dispatch {

namespace detail {

thread_local std::vector<const Queue*> t_runningQueues;

// An exception leaving a pool thread would end the process without naming the queue, so it is
// reported here. What a function given to Queue::sync throws does not get this far, because the
// wrapper there catches it first.
void runBlock(const Queue& queue, Block& block)
{
    try {
        block();
    } catch (const std::exception& error) {
        Swift::fatalError(
            "uncaught exception in a block on queue \"" + queue.label() + "\": " + error.what());
    } catch (...) {
        Swift::fatalError("uncaught exception in a block on queue \"" + queue.label() + "\"");
    }
}

MainQueue& mainQueue()
{
    // Never freed, so threads still running during static destruction can go on queueing here. The
    // shared_ptr is needed for shared_from_this in Queue::main.
    static auto* queue = new std::shared_ptr<MainQueue>(std::make_shared<MainQueue>());
    return **queue;
}

} // namespace detail

namespace {

using detail::runBlock;
using detail::RunningScope;
using detail::t_runningQueues;

class SerialQueue final : public Queue {
public:
    SerialQueue(std::string label, QoS qos)
        : Queue(std::move(label), Attributes::serial, qos)
    { }

    void enqueue(Item item) override
    {
        std::unique_lock lock(m_mutex);
        m_items.push_back(std::move(item));
        if (m_active)
            return;
        // Only a caller that finds the queue idle schedules a drain, so two never overlap. Of
        // three quick enqueues, the first sets m_active and the other two just append.
        m_active = true;
        lock.unlock();
        scheduleDrain();
    }

protected:
    void runSync(Block& block, bool) override
    {
        if (isCurrent())
            Swift::fatalError(
                "sync on serial queue \"" + label() + "\" from a block of that queue would wait forever");
        {
            std::unique_lock lock(m_mutex);
            if (!m_active) {
                m_active = true;
            } else {
                // The item has no block; it only holds a place in line. The lock must be released
                // before waiting, since drain needs it to reach the ticket. The ticket can live on
                // this stack because the caller stays here until granted.
                SyncTicket ticket;
                m_items.push_back(Item { {}, false, &ticket });
                lock.unlock();
                ticket.wait();
            }
        }
        {
            RunningScope scope(this);
            runBlock(*this, block);
        }
        release();
    }

private:
    void scheduleDrain()
    {
        ThreadPool::shared().submit(
            [self = std::static_pointer_cast<SerialQueue>(shared_from_this())] { self->drain(); });
    }

    // Ends a sync caller's turn. If items wait, m_active stays true while the next drain is
    // scheduled, so a newcomer lines up instead of becoming a second owner.
    void release()
    {
        std::unique_lock lock(m_mutex);
        if (m_items.empty()) {
            m_active = false;
            return;
        }
        lock.unlock();
        scheduleDrain();
    }

    // Runs items oldest first until the line is empty or a ticket comes up. For the line A,
    // ticket, B it runs A, grants the ticket and returns; the sync caller's release then schedules
    // another drain for B.
    void drain()
    {
        RunningScope scope(this);
        for (;;) {
            std::unique_lock lock(m_mutex);
            // The empty check and the clearing of m_active share one lock, so a concurrent enqueue
            // is either seen here or finds the queue idle and schedules its own drain.
            if (m_items.empty()) {
                m_active = false;
                return;
            }
            Item item = std::move(m_items.front());
            m_items.pop_front();
            if (item.ticket) {
                // The waiting sync caller now owns the queue and releases it when done.
                lock.unlock();
                item.ticket->grant();
                return;
            }
            lock.unlock();
            runBlock(*this, item.block);
        }
    }

    std::mutex m_mutex;
    std::deque<Item> m_items;
    bool m_active = false; // a drain is scheduled or running, or a sync caller owns the queue
};

class ConcurrentQueue final : public Queue {
public:
    ConcurrentQueue(std::string label, QoS qos)
        : Queue(std::move(label), Attributes::concurrent, qos)
    { }

    void enqueue(Item item) override
    {
        std::unique_lock lock(m_mutex);
        m_items.push_back(std::move(item));
        pump();
    }

protected:
    void runSync(Block& block, bool barrier) override
    {
        if (isCurrent()) {
            if (barrier)
                Swift::fatalError("barrier sync on queue \"" + label()
                    + "\" from a block of that queue would wait forever");
            runBlock(*this, block); // a plain sync from inside may overlap, as the platform allows
            return;
        }
        // Even a sync that could start at once goes through the line, so it cannot overtake a
        // waiting barrier. If pump grants the ticket before the wait begins, the stored flag lets
        // wait return immediately.
        SyncTicket ticket;
        {
            std::unique_lock lock(m_mutex);
            m_items.push_back(Item { {}, barrier, &ticket });
            pump();
        }
        ticket.wait();
        {
            RunningScope scope(this);
            runBlock(*this, block);
        }
        finished(barrier);
    }

private:
    // Starts every block that may start now. Called with m_mutex held.
    void pump()
    {
        // Items leave strictly from the front, so a waiting barrier also holds back those behind
        // it. With two blocks running and the line barrier, C, nothing starts until both finish; C
        // starts after the barrier does.
        while (!m_items.empty() && !m_barrierRunning) {
            bool barrier = m_items.front().barrier;
            if (barrier && m_running > 0)
                return;
            Item item = std::move(m_items.front());
            m_items.pop_front();
            if (barrier)
                m_barrierRunning = true;
            else
                ++m_running;
            if (item.ticket) {
                item.ticket->grant();
            } else {
                // Keeps the queue alive until finished returns, even if its users have dropped it.
                auto self = std::static_pointer_cast<ConcurrentQueue>(shared_from_this());
                ThreadPool::shared().submit([self, block = std::move(item.block), barrier]() mutable {
                    {
                        RunningScope scope(self.get());
                        runBlock(*self, block);
                    }
                    self->finished(barrier);
                });
            }
        }
    }

    void finished(bool barrier)
    {
        std::unique_lock lock(m_mutex);
        if (barrier)
            m_barrierRunning = false;
        else
            --m_running;
        pump();
    }

    std::mutex m_mutex;
    std::deque<Item> m_items;
    // Counts granted sync callers as well as pool blocks; it is 0 while a barrier runs.
    std::size_t m_running = 0;
    bool m_barrierRunning = false;
};

// Keeps no line, so sync runs at once. The raw `this` in its pool blocks stays valid because
// Queue::global never frees these queues.
class GlobalQueue final : public Queue {
public:
    GlobalQueue(std::string label, QoS qos)
        : Queue(std::move(label), Attributes::concurrent, qos)
    { }

    void enqueue(Item item) override
    {
        // Global queues ignore barriers, as on the platform.
        ThreadPool::shared().submit([this, block = std::move(item.block)]() mutable {
            RunningScope scope(this);
            runBlock(*this, block);
        });
    }

protected:
    void runSync(Block& block, bool) override
    {
        RunningScope scope(this);
        runBlock(*this, block);
    }
};

} // namespace

std::shared_ptr<WorkItem> WorkItem::create(Block block)
{
    return std::shared_ptr<WorkItem>(new WorkItem(std::move(block)));
}

void WorkItem::perform()
{
    // The exchange lets one caller through when the same item was queued twice.
    if (isCancelled() || m_started.exchange(true))
        return;
    m_block();
    // Releases the block's captures now, not when the last reference to the item goes.
    m_block = Block();
}

Queue::Queue(std::string label, Attributes attributes, QoS qos)
    : m_label(std::move(label))
    , m_attributes(attributes)
    , m_qos(qos)
{ }

Queue::~Queue() = default;

std::shared_ptr<Queue> Queue::create(std::string label, Attributes attributes, QoS qos)
{
    if (attributes == Attributes::concurrent)
        return std::make_shared<ConcurrentQueue>(std::move(label), qos);
    return std::make_shared<SerialQueue>(std::move(label), qos);
}

const std::shared_ptr<Queue>& Queue::main()
{
    static const std::shared_ptr<Queue> queue = detail::mainQueue().shared_from_this();
    return queue;
}

const std::shared_ptr<Queue>& Queue::global(QoS qos)
{
    static const auto* queues = [] {
        auto* all = new std::array<std::shared_ptr<Queue>, qosCount>;
        // Indexed by QoS value, so the order must follow the enum. Entries 0 and 3 share a label
        // but are separate queues.
        constexpr auto labels = std::to_array({ "com.apple.root.default-qos", "com.apple.root.background-qos",
            "com.apple.root.utility-qos", "com.apple.root.default-qos", "com.apple.root.user-initiated-qos",
            "com.apple.root.user-interactive-qos" });
        static_assert(labels.size() == qosCount, "a label for every quality");
        for (std::size_t i = 0; i < all->size(); ++i)
            (*all)[i] = std::make_shared<GlobalQueue>(labels[i], static_cast<QoS>(i));
        return all;
    }();
    return (*queues)[static_cast<std::size_t>(qos)];
}

void Queue::async(Block block, WorkItemFlags flags)
{
    enqueue(Item { std::move(block), flags == WorkItemFlags::barrier });
}

void Queue::async(const std::shared_ptr<WorkItem>& item, WorkItemFlags flags)
{
    async([item] { item->perform(); }, flags);
}

void Queue::asyncAfter(TimePoint deadline, Block block, WorkItemFlags flags)
{
    // The timer's reference keeps the queue alive until the deadline. The item joins the line only
    // when it fires.
    Timers::shared().schedule(
        deadline, shared_from_this(), Item { std::move(block), flags == WorkItemFlags::barrier });
}

void Queue::asyncAfter(TimePoint deadline, const std::shared_ptr<WorkItem>& item, WorkItemFlags flags)
{
    asyncAfter(
        deadline, [item] { item->perform(); }, flags);
}

bool Queue::isCurrent() const noexcept
{
    if (this == Queue::main().get())
        return MainLoop::isMainThread();
    // The whole stack counts: when a block of A syncs onto B, both are current, so a sync back
    // onto A is caught.
    for (const Queue* queue : t_runningQueues) {
        if (queue == this)
            return true;
    }
    return false;
}

} // namespace Dispatch
