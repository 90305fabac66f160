#pragma once

#include "Platform/Dispatch/Block.h"
#include "Platform/Dispatch/Clock.h"

#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace Dispatch {

// Quality of service is recorded for the caller's benefit; every queue here shares one pool.
enum class QoS { unspecified, background, utility, default_, userInitiated, userInteractive };
// How many qualities there are (a new one goes last): every table by QoS has this many entries.
inline constexpr std::size_t qosCount = static_cast<std::size_t>(QoS::userInteractive) + 1;

enum class WorkItemFlags : unsigned { none = 0, barrier = 1 };

// A block that can be cancelled before it starts. Running it a second time does nothing.
class WorkItem {
public:
    static std::shared_ptr<WorkItem> create(Block block);

    void cancel() noexcept { m_cancelled.store(true, std::memory_order_release); }
    bool isCancelled() const noexcept { return m_cancelled.load(std::memory_order_acquire); }

    // Runs the block unless it was cancelled or has already run.
    void perform();

private:
    explicit WorkItem(Block block)
        : m_block(std::move(block))
    { }
    Block m_block;
    std::atomic<bool> m_cancelled { false };
    std::atomic<bool> m_started { false };
};

// A dispatch queue: serial (one block at a time, in order), concurrent (blocks overlap; a barrier
// block waits for the earlier ones and runs alone), the main queue (run by the main loop on the
// main thread) or a global queue (concurrent, no barriers).
//
// `sync` runs the block on the calling thread once the queue has given it its turn, as the platform
// does; on the main queue it runs on the main thread. A sync onto the queue one is already running
// on would wait for itself: that stops the program with a clear message instead of hanging.
class Queue : public std::enable_shared_from_this<Queue> {
public:
    enum class Attributes { serial, concurrent };

    static std::shared_ptr<Queue> create(
        std::string label, Attributes attributes = Attributes::serial, QoS qos = QoS::unspecified);
    static const std::shared_ptr<Queue>& main();
    static const std::shared_ptr<Queue>& global(QoS qos = QoS::default_);

    virtual ~Queue();
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;

    const std::string& label() const noexcept { return m_label; }
    Attributes attributes() const noexcept { return m_attributes; }
    QoS qos() const noexcept { return m_qos; }

    void async(Block block, WorkItemFlags flags = WorkItemFlags::none);
    void async(const std::shared_ptr<WorkItem>& item, WorkItemFlags flags = WorkItemFlags::none);
    void asyncAfter(TimePoint deadline, Block block, WorkItemFlags flags = WorkItemFlags::none);
    void asyncAfter(Duration delay, Block block, WorkItemFlags flags = WorkItemFlags::none)
    {
        asyncAfter(Clock::now() + delay, std::move(block), flags);
    }
    void asyncAfter(
        TimePoint deadline, const std::shared_ptr<WorkItem>& item, WorkItemFlags flags = WorkItemFlags::none);

    // Runs `f` with the queue's exclusion and returns its result; an exception thrown by `f` is
    // rethrown to the caller unchanged.
    template<class F> std::invoke_result_t<F&> sync(F&& f, WorkItemFlags flags = WorkItemFlags::none);

    // Whether the calling thread is running a block of this queue (main queue: the main thread).
    bool isCurrent() const noexcept;

    // Implementation interface, used by the dispatch library itself.
    struct Item {
        Block block;
        bool barrier = false;
        struct SyncTicket* ticket = nullptr;
    };
    virtual void enqueue(Item item) = 0;

protected:
    Queue(std::string label, Attributes attributes, QoS qos);
    virtual void runSync(Block& block, bool barrier) = 0;

private:
    std::string m_label;
    Attributes m_attributes;
    QoS m_qos;
};

template<class F> std::invoke_result_t<F&> Queue::sync(F&& f, WorkItemFlags flags)
{
    using R = std::invoke_result_t<F&>;
    std::exception_ptr error;
    bool barrier = flags == WorkItemFlags::barrier;
    if constexpr (std::is_void_v<R>) {
        Block block([&] {
            try {
                f();
            } catch (...) {
                error = std::current_exception();
            }
        });
        runSync(block, barrier);
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<R> result;
        Block block([&] {
            try {
                result.emplace(f());
            } catch (...) {
                error = std::current_exception();
            }
        });
        runSync(block, barrier);
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
}

} // namespace Dispatch
