#pragma once

#include "Abacor/Services/NonReentrantMutex.h"
#include "Abacor/Services/Services.h"

#include <memory>
#include <utility>

namespace Abacor {

// A service of the framework's container resolved on the first read of `wrappedValue`, with `get`
// on the Services given when the wrapper was made (a missing service stops the program), and kept.
// The first resolution and every later read are serialised by the wrapper's lock, which the
// resolution holds: a factory that reads the wrapper it is resolving for stops the program with a
// clear message instead of waiting on itself. Copies share the lock; each keeps its own value.
template<class T> class LazyDependency {
public:
    explicit LazyDependency(std::shared_ptr<Services> services = Services::default_())
        : m_lock(std::make_shared<NonReentrantMutex>())
        , m_services(std::move(services))
    { }

    LazyDependency(const LazyDependency& other)
        : m_lock(other.m_lock)
    {
        Holder hold(*m_lock, reentryMessage);
        m_dependency = other.m_dependency;
        m_services = other.m_services;
    }
    // Like any value, a wrapper must not be assigned to while another thread reads it.
    LazyDependency& operator=(const LazyDependency& other)
    {
        LazyDependency copy(other);
        m_dependency = std::move(copy.m_dependency);
        m_lock = std::move(copy.m_lock);
        m_services = std::move(copy.m_services);
        return *this;
    }

    std::shared_ptr<T> wrappedValue()
    {
        Holder hold(*m_lock, reentryMessage);
        if (!m_dependency)
            m_dependency = m_services->get<T>();
        return m_dependency;
    }
    std::shared_ptr<T> operator->() { return wrappedValue(); }

private:
    using Holder = NonReentrantMutex::Holder;
    static constexpr std::string_view reentryMessage
        = "Abacor::LazyDependency read while it resolves its own service (a factory reads the wrapper it is "
          "building for)";

    std::shared_ptr<T> m_dependency;
    std::shared_ptr<NonReentrantMutex> m_lock;
    std::shared_ptr<Services> m_services;
};

} // namespace Abacor
