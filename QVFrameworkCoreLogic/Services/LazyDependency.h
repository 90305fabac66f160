#pragma once

#include "OrvaneContracts/Services/ServiceIdentifier.h"
#include "Platform/Swift/FatalError.h"
#include "QVFrameworkCoreLogic/Services/Services.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace QVFrameworkCoreLogic {

namespace detail {

// A plain mutex that knows its holder, so that taking it again on the same thread stops the program
// instead of hanging it.
struct LazyDependencyLock {
    std::mutex mutex;
    std::atomic<std::thread::id> holder {};

    class Holder {
    public:
        explicit Holder(LazyDependencyLock& lock)
            : m_lock(lock)
        {
            if (m_lock.holder.load(std::memory_order_relaxed) == std::this_thread::get_id())
                Swift::fatalError("LazyDependency read while it resolves its own service (a factory reads "
                                  "the wrapper it is building for)");
            m_lock.mutex.lock();
            m_lock.holder.store(std::this_thread::get_id(), std::memory_order_relaxed);
        }
        ~Holder()
        {
            m_lock.holder.store(std::thread::id {}, std::memory_order_relaxed);
            m_lock.mutex.unlock();
        }
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;

    private:
        LazyDependencyLock& m_lock;
    };
};

} // namespace detail

// A service resolved on the first read of `wrappedValue`, with `get<T>` on `services` (override
// container first; a missing service stops the program). The first resolution and every later read
// are serialised by the wrapper's lock; the service's factory runs while it is held, so a factory
// must not read the same wrapper (one that does stops the program with a clear message instead of
// waiting on itself). Copies share the lock but each keeps its own resolved value.
template<class T> class LazyDependency {
public:
    explicit LazyDependency(
        OrvaneContracts::ServiceIdentifier::KeyPath keyPath = OrvaneContracts::ServiceIdentifier::default_,
        std::shared_ptr<Services> services = Services::default_())
        : m_keyPath(keyPath)
        , m_lock(std::make_shared<detail::LazyDependencyLock>())
        , m_services(std::move(services))
    { }

    // A copy shares the lock and starts with the value resolved so far.
    LazyDependency(const LazyDependency& other)
        : m_keyPath(other.m_keyPath)
        , m_lock(other.m_lock)
    {
        Holder hold(*m_lock);
        m_dependency = other.m_dependency;
        m_services = other.m_services;
    }
    // Like any value, a wrapper must not be assigned to while another thread reads it.
    LazyDependency& operator=(const LazyDependency& other)
    {
        LazyDependency copy(other);
        m_keyPath = copy.m_keyPath;
        m_dependency = std::move(copy.m_dependency);
        m_lock = std::move(copy.m_lock);
        m_services = std::move(copy.m_services);
        return *this;
    }

    OrvaneContracts::ServiceIdentifier::KeyPath keyPath() const noexcept { return m_keyPath; }

    std::shared_ptr<T> wrappedValue()
    {
        Holder hold(*m_lock);
        if (!m_dependency)
            m_dependency = m_services->get<T>(m_keyPath);
        return m_dependency;
    }
    std::shared_ptr<T> operator->() { return wrappedValue(); }

    // Replacing it before the first read changes where the service is resolved from; after that it
    // no longer matters for the value kept.
    std::shared_ptr<Services> services() const
    {
        Holder hold(*m_lock);
        return m_services;
    }
    void setServices(std::shared_ptr<Services> services)
    {
        Holder hold(*m_lock);
        m_services = std::move(services);
    }

private:
    using Holder = detail::LazyDependencyLock::Holder;

    OrvaneContracts::ServiceIdentifier::KeyPath m_keyPath;
    std::shared_ptr<T> m_dependency;
    std::shared_ptr<detail::LazyDependencyLock> m_lock;
    std::shared_ptr<Services> m_services;
};

} // namespace QVFrameworkCoreLogic
