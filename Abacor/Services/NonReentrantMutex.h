#pragma once

#include "Platform/Swift/FatalError.h"

#include <atomic>
#include <mutex>
#include <string_view>
#include <thread>

namespace Abacor {

// A plain mutex that knows its holder: taking it again on the thread that holds it stops the
// program with the given text instead of hanging it.
class NonReentrantMutex {
public:
    class Holder {
    public:
        Holder(NonReentrantMutex& mutex, std::string_view reentryMessage)
            : m_mutex(mutex)
        {
            if (m_mutex.m_holder.load(std::memory_order_relaxed) == std::this_thread::get_id())
                Swift::fatalError(reentryMessage);
            m_mutex.m_mutex.lock();
            m_mutex.m_holder.store(std::this_thread::get_id(), std::memory_order_relaxed);
        }
        ~Holder()
        {
            m_mutex.m_holder.store(std::thread::id {}, std::memory_order_relaxed);
            m_mutex.m_mutex.unlock();
        }
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;

    private:
        NonReentrantMutex& m_mutex;
    };

private:
    std::mutex m_mutex;
    // Only the holding thread can find its own id here, so a relaxed read is enough for the test.
    std::atomic<std::thread::id> m_holder {};
};

} // namespace Abacor
