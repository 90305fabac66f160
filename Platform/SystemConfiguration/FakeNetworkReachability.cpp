/*
 * An in-memory backend: setFlags stores the flags and passes a real change on to the base class's
 * deliver, while getFlags answers from the stored value. The base class reaches the three hooks
 * when registrations change, and they count calls and apply the refusals. m_mutex guards the state
 * declared here and is separate from the base class's locks.
 */
#include "Platform/SystemConfiguration/FakeNetworkReachability.h"

namespace SystemConfiguration {

std::shared_ptr<FakeNetworkReachability> FakeNetworkReachability::create(
    std::optional<NetworkReachabilityFlags> flags)
{
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<FakeNetworkReachability>(new FakeNetworkReachability(flags));
}

FakeNetworkReachability::FakeNetworkReachability(std::optional<NetworkReachabilityFlags> flags)
    : m_flags(flags)
{ }

FakeNetworkReachability::~FakeNetworkReachability()
{
    // This has to run here: once the base destructor runs, a virtual call no longer reaches this
    // class's stopWatching.
    stopWatchingForDestruction();
}

std::optional<NetworkReachabilityFlags> FakeNetworkReachability::getFlags()
{
    std::lock_guard guard(m_mutex);
    ++m_getFlagsCount;
    return m_flags;
}

void FakeNetworkReachability::setFlags(std::optional<NetworkReachabilityFlags> flags)
{
    bool changed;
    bool watching;
    {
        std::lock_guard guard(m_mutex);
        // Going from reachable (2) to connectionRequired (4) is a change; going to or from no
        // flags is not.
        changed = flags && m_flags && *flags != *m_flags;
        m_flags = flags;
        watching = m_watching;
    }
    // Called after m_mutex is released, so the queue is never entered with it held.
    if (changed && watching)
        deliver(*flags);
}

void FakeNetworkReachability::setRefusesCallback(bool refuses)
{
    std::lock_guard guard(m_mutex);
    m_refusesCallback = refuses;
}

void FakeNetworkReachability::setRefusesDispatchQueue(bool refuses)
{
    std::lock_guard guard(m_mutex);
    m_refusesDispatchQueue = refuses;
}

std::size_t FakeNetworkReachability::getFlagsCount() const
{
    std::lock_guard guard(m_mutex);
    return m_getFlagsCount;
}

std::size_t FakeNetworkReachability::callbackRegistrations() const
{
    std::lock_guard guard(m_mutex);
    return m_callbackRegistrations;
}

std::size_t FakeNetworkReachability::watchStarts() const
{
    std::lock_guard guard(m_mutex);
    return m_watchStarts;
}

bool FakeNetworkReachability::isWatching() const
{
    std::lock_guard guard(m_mutex);
    return m_watching;
}

bool FakeNetworkReachability::acceptsCallback()
{
    std::lock_guard guard(m_mutex);
    ++m_callbackRegistrations;
    return !m_refusesCallback;
}

bool FakeNetworkReachability::startWatching()
{
    std::lock_guard guard(m_mutex);
    // A refused start is not counted in m_watchStarts.
    if (m_refusesDispatchQueue)
        return false;
    ++m_watchStarts;
    m_watching = true;
    return true;
}

void FakeNetworkReachability::stopWatching()
{
    std::lock_guard guard(m_mutex);
    m_watching = false;
}

} // namespace SystemConfiguration
