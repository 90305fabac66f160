/*
 * Keeps the callback and the queue, and runs the backend's watching exactly while both are set.
 * Each setter stores its value and then lets updateWatching start or stop the backend.
 * m_schedulingLock is taken first and held across the hooks; m_lock is held only briefly around
 * the two registrations.
 */
#include "Platform/SystemConfiguration/NetworkReachability.h"

#include "Platform/Dispatch/Queue.h"
#include "Platform/SystemConfiguration/NetlinkNetworkReachability.h"

#include <utility>

namespace SystemConfiguration {

std::shared_ptr<NetworkReachability> NetworkReachability::createWithAddress(const SocketAddressIPv4& address)
{
    // Family 2 is AF_INET. Port and length are not looked at.
    if (address.family != 2 || address.address != 0)
        return nullptr;
    return NetlinkNetworkReachability::create();
}

NetworkReachability::~NetworkReachability() = default;

bool NetworkReachability::setCallback(Callback callback)
{
    std::lock_guard scheduling(m_schedulingLock);
    if (callback && !acceptsCallback())
        return false;
    {
        std::lock_guard guard(m_lock);
        m_callback = std::move(callback);
    }
    if (updateWatching())
        return true;
    // Only a start can fail, so nothing is being watched at this point.
    std::lock_guard guard(m_lock);
    m_callback = nullptr;
    return false;
}

bool NetworkReachability::setDispatchQueue(std::shared_ptr<Dispatch::Queue> queue)
{
    std::lock_guard scheduling(m_schedulingLock);
    {
        std::lock_guard guard(m_lock);
        m_queue = std::move(queue);
    }
    if (updateWatching())
        return true;
    std::lock_guard guard(m_lock);
    m_queue.reset();
    return false;
}

bool NetworkReachability::hasCallback() const
{
    std::lock_guard guard(m_lock);
    return static_cast<bool>(m_callback);
}

std::shared_ptr<Dispatch::Queue> NetworkReachability::dispatchQueue() const
{
    std::lock_guard guard(m_lock);
    return m_queue;
}

bool NetworkReachability::updateWatching()
{
    bool wanted;
    {
        std::lock_guard guard(m_lock);
        wanted = m_callback && m_queue;
    }
    // Replacing one callback or queue with another ends here, without a restart.
    if (wanted == m_watching)
        return true;
    if (wanted) {
        if (!startWatching())
            return false;
        m_watching = true;
    } else {
        // m_lock must be free here: stopping may join a thread that is waiting for it in
        // deliver().
        stopWatching();
        m_watching = false;
    }
    return true;
}

void NetworkReachability::stopWatchingForDestruction()
{
    std::lock_guard scheduling(m_schedulingLock);
    if (m_watching) {
        stopWatching();
        m_watching = false;
    }
}

// Runs on the backend's thread, so it must not take m_schedulingLock, whose holder may be joining
// that thread.
void NetworkReachability::deliver(NetworkReachabilityFlags flags)
{
    Callback callback;
    std::shared_ptr<Dispatch::Queue> queue;
    {
        std::lock_guard guard(m_lock);
        if (!m_callback || !m_queue)
            return;
        callback = m_callback;
        queue = m_queue;
    }
    // The block owns its copy, so it still fires if the callback is cleared meanwhile.
    queue->async([callback = std::move(callback), flags] { callback(flags); });
}

} // namespace SystemConfiguration
