#pragma once

#include "Platform/Dispatch/Queue.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace QVFrameworkCoreLogic {

// Guards one value with a dispatch queue: every access runs synchronously on that queue, reads
// plainly and writes with the wrapper's flags (the barrier flag makes writes exclusive even on a
// concurrent queue). A change applied in place must not use the same wrapper: it runs on its queue.
template<class T> class Synchronized {
public:
    // Makes a private serial queue with the given label (callers pass a fresh UUID string).
    Synchronized(
        T wrappedValue, std::string label, Dispatch::WorkItemFlags flags = Dispatch::WorkItemFlags::barrier)
        : m_value(std::move(wrappedValue))
        , m_queue(Dispatch::Queue::create(std::move(label)))
        , m_flags(flags)
    { }

    Synchronized(T wrappedValue, std::shared_ptr<Dispatch::Queue> queue,
        Dispatch::WorkItemFlags flags = Dispatch::WorkItemFlags::barrier)
        : m_value(std::move(wrappedValue))
        , m_queue(std::move(queue))
        , m_flags(flags)
    { }

    Synchronized(const Synchronized&) = delete;
    Synchronized& operator=(const Synchronized&) = delete;

    // A copy of the value.
    T wrappedValue() const
    {
        return m_queue->sync([this] { return m_value; });
    }

    void setWrappedValue(T value)
    {
        m_queue->sync([this, &value] { m_value = std::move(value); }, m_flags);
    }

    // Reads, changes and stores the value in one step on the queue (no other access of this wrapper
    // runs in between) and returns what `change` returns. A change that throws keeps what it had
    // changed so far; the error passes to the caller.
    template<class Change> std::invoke_result_t<Change&, T&> modify(Change&& change)
    {
        return m_queue->sync(
            [this, &change]() -> std::invoke_result_t<Change&, T&> { return change(m_value); }, m_flags);
    }

    const std::shared_ptr<Dispatch::Queue>& queue() const noexcept { return m_queue; }
    Dispatch::WorkItemFlags flags() const noexcept { return m_flags; }

private:
    T m_value;
    std::shared_ptr<Dispatch::Queue> m_queue;
    Dispatch::WorkItemFlags m_flags;
};

} // namespace QVFrameworkCoreLogic
