#pragma once

#include "OrvaneContracts/Services/ServiceIdentifier.h"
#include "QVFrameworkCoreLogic/Services/Services.h"

#include <memory>
#include <mutex>
#include <utility>

namespace QVFrameworkCoreLogic {

// A service resolved on the first read of `wrappedValue`, with `get<T>` on `services` (override
// container first; a missing service stops the program). The first resolution and every later read
// are serialised by the wrapper's lock; the service's factory runs while it is held, so a factory
// must not read the same wrapper. Copies share the lock but each keeps its own resolved value.
template<class T> class LazyDependency {
public:
    explicit LazyDependency(
        OrvaneContracts::ServiceIdentifier::KeyPath keyPath = OrvaneContracts::ServiceIdentifier::default_,
        std::shared_ptr<Services> services = Services::default_())
        : m_keyPath(keyPath)
        , m_lock(std::make_shared<std::mutex>())
        , m_services(std::move(services))
    { }

    // A copy shares the lock and starts with the value resolved so far.
    LazyDependency(const LazyDependency& other)
        : m_keyPath(other.m_keyPath)
        , m_lock(other.m_lock)
    {
        std::lock_guard lock(*m_lock);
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
        std::lock_guard lock(*m_lock);
        if (!m_dependency)
            m_dependency = m_services->get<T>(m_keyPath);
        return m_dependency;
    }
    std::shared_ptr<T> operator->() { return wrappedValue(); }

    // Replacing it before the first read changes where the service is resolved from; after that it
    // no longer matters for the value kept.
    std::shared_ptr<Services> services() const
    {
        std::lock_guard lock(*m_lock);
        return m_services;
    }
    void setServices(std::shared_ptr<Services> services)
    {
        std::lock_guard lock(*m_lock);
        m_services = std::move(services);
    }

private:
    OrvaneContracts::ServiceIdentifier::KeyPath m_keyPath;
    std::shared_ptr<T> m_dependency;
    std::shared_ptr<std::mutex> m_lock;
    std::shared_ptr<Services> m_services;
};

} // namespace QVFrameworkCoreLogic
