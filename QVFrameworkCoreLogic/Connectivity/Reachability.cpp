/*
 * Keeps the latest network flags and derives a connection type from them. Flags arrive by a system
 * callback or by a direct fetch, both on one serial queue, and are stored atomically so that other
 * threads can read them. Only flags that differ from the stored ones are reported. A report picks
 * its closure on the serial queue, then hops to the main queue to run it and post the
 * notification.
 */
#include "QVFrameworkCoreLogic/Connectivity/Reachability.h"

#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Runtime/NotificationCenter.h"

#include <utility>

namespace QVFrameworkCoreLogic {

using SystemConfiguration::NetworkReachabilityFlags;

Reachability::Error::Error(Case value, std::string description)
    : m_case(std::move(value))
    , m_description(std::move(description))
{ }

Reachability::Error Reachability::Error::failedToCreateWithAddress(
    SystemConfiguration::SocketAddressIPv4 address)
{
    return Error(FailedToCreateWithAddress { address }, "failedToCreateWithAddress");
}

Reachability::Error Reachability::Error::failedToCreateWithHostname(std::string hostname)
{
    return Error(FailedToCreateWithHostname { std::move(hostname) }, "failedToCreateWithHostname");
}

Reachability::Error Reachability::Error::unableToSetCallback()
{
    return Error(UnableToSetCallback {}, "unableToSetCallback");
}

Reachability::Error Reachability::Error::unableToSetDispatchQueue()
{
    return Error(UnableToSetDispatchQueue {}, "unableToSetDispatchQueue");
}

Reachability::Error Reachability::Error::unableToGetInitialFlags()
{
    return Error(UnableToGetInitialFlags {}, "unableToGetInitialFlags");
}

std::shared_ptr<Reachability> Reachability::create(
    std::shared_ptr<SystemConfiguration::NetworkReachability> reachabilityRef, Dispatch::QoS qos)
{
    return std::shared_ptr<Reachability>(new Reachability(std::move(reachabilityRef), qos));
}

std::shared_ptr<Reachability> Reachability::create(Dispatch::QoS qos)
{
    SystemConfiguration::SocketAddressIPv4 zeroAddress { 16, 2, 0, 0 };
    auto reference = SystemConfiguration::NetworkReachability::createWithAddress(zeroAddress);
    // Callers must expect null here, when the system gives no reference.
    if (!reference)
        return nullptr;
    return create(std::move(reference), qos);
}

Reachability::Reachability(
    std::shared_ptr<SystemConfiguration::NetworkReachability> reachabilityRef, Dispatch::QoS qos)
    : m_notificationCenter(&Foundation::NotificationCenter::defaultCenter())
    , m_reachabilityRef(std::move(reachabilityRef))
    , m_reachabilitySerialQueue(
          Dispatch::Queue::create("corelogic.reachability", Dispatch::Queue::Attributes::serial, qos))
{ }

Reachability::~Reachability()
{
    // Detaches the callback and the queue from the system reference, which others may still hold.
    stopNotifier();
}

Reachability::Closure Reachability::whenReachable() const
{
    // The closure is copied out under the lock and called without it, so a running closure can
    // replace itself without deadlock.
    std::lock_guard guard(m_closuresLock);
    return m_whenReachable;
}

void Reachability::setWhenReachable(Closure closure)
{
    std::lock_guard guard(m_closuresLock);
    m_whenReachable = std::move(closure);
}

Reachability::Closure Reachability::whenUnreachable() const
{
    std::lock_guard guard(m_closuresLock);
    return m_whenUnreachable;
}

void Reachability::setWhenUnreachable(Closure closure)
{
    std::lock_guard guard(m_closuresLock);
    m_whenUnreachable = std::move(closure);
}

bool Reachability::allowsCellularConnection() const noexcept
{
    return m_allowsCellularConnection.load(std::memory_order_acquire);
}

void Reachability::setAllowsCellularConnection(bool allows) noexcept
{
    // Setting this reports nothing; it takes effect the next time connection() is read.
    m_allowsCellularConnection.store(allows, std::memory_order_release);
}

Foundation::NotificationCenter& Reachability::notificationCenter() const noexcept
{
    return *m_notificationCenter.load(std::memory_order_acquire);
}

void Reachability::setNotificationCenter(Foundation::NotificationCenter& center) noexcept
{
    m_notificationCenter.store(&center, std::memory_order_release);
}

bool Reachability::notifierRunning() const noexcept
{
    return m_notifierRunning.load(std::memory_order_acquire);
}

const std::shared_ptr<SystemConfiguration::NetworkReachability>&
Reachability::reachabilityRef() const noexcept
{
    return m_reachabilityRef;
}

const std::shared_ptr<Dispatch::Queue>& Reachability::reachabilitySerialQueue() const noexcept
{
    return m_reachabilitySerialQueue;
}

std::optional<Reachability::Flags> Reachability::flags() const noexcept
{
    std::uint64_t stored = m_flags.load(std::memory_order_acquire);
    // The marker bit tells fetched flags whose value is 0 from no flags at all. The cast below
    // keeps the low 32 bits.
    if (!(stored & s_present))
        return std::nullopt;
    return Flags { static_cast<std::uint32_t>(stored) };
}

bool Reachability::storeFlags(Flags flags) noexcept
{
    std::uint64_t stored = s_present | flags.rawValue;
    // The exchange stores and compares in one step, so the same flags arriving twice count as one
    // change. The first flags after none differ by the marker bit, even when their value is 0.
    return m_flags.exchange(stored, std::memory_order_acq_rel) != stored;
}

ConnectionType Reachability::connection()
{
    // Waits on the serial queue only while nothing is stored. Called on that queue itself in this
    // state, the sync would deadlock.
    if (!flags()) {
        try {
            m_reachabilitySerialQueue->sync([this] { refreshFlags(); });
        } catch (const Error&) {
            // No flags: no connection.
        }
    }
    auto current = flags();
    if (!current || !current->contains(NetworkReachabilityFlags::reachable))
        return ConnectionType::none;
    // Cellular is decided before the connection-required flags are looked at. When cellular is not
    // allowed, a reachable cellular route counts as none.
    if (current->contains(NetworkReachabilityFlags::isWWAN))
        return allowsCellularConnection() ? ConnectionType::cellular : ConnectionType::none;
    // A link that comes up by itself counts as connected unless it needs the user. Reachable,
    // connectionRequired and connectionOnDemand give wifi; adding interventionRequired gives none.
    // Without either automatic flag, connectionRequired alone gives none.
    if (current->intersects(
            NetworkReachabilityFlags::connectionOnTraffic | NetworkReachabilityFlags::connectionOnDemand)) {
        bool needsUser = current->contains(
            NetworkReachabilityFlags::connectionRequired | NetworkReachabilityFlags::interventionRequired);
        return needsUser ? ConnectionType::none : ConnectionType::wifi;
    }
    return current->contains(NetworkReachabilityFlags::connectionRequired) ? ConnectionType::none
                                                                           : ConnectionType::wifi;
}

void Reachability::startNotifier()
{
    if (notifierRunning())
        return;
    // The callback holds this object weakly: a callback queued after its release finds nothing.
    std::weak_ptr<Reachability> weakSelf = weak_from_this();
    bool callbackSet = m_reachabilityRef->setCallback([weakSelf](Flags flags) {
        if (auto self = weakSelf.lock())
            self->flagsChanged(flags);
    });
    if (!callbackSet) {
        // Undoes a partial setup, so a failed start leaves neither callback nor queue attached and
        // can be tried again.
        stopNotifier();
        throw Error::unableToSetCallback();
    }
    if (!m_reachabilityRef->setDispatchQueue(m_reachabilitySerialQueue)) {
        stopNotifier();
        throw Error::unableToSetDispatchQueue();
    }
    // Fetches the starting state, since the callback tells only of later changes. If this throws,
    // refreshFlags() has already stopped the notifier and the running mark below is not set.
    m_reachabilitySerialQueue->sync([this] { refreshFlags(); });
    m_notifierRunning.store(true, std::memory_order_release);
}

void Reachability::stopNotifier()
{
    // The stored flags are kept, so connection() goes on answering from them without a new fetch.
    m_reachabilityRef->setCallback(nullptr);
    m_reachabilityRef->setDispatchQueue(nullptr);
    m_notifierRunning.store(false, std::memory_order_release);
}

void Reachability::refreshFlags()
{
    auto fetched = m_reachabilityRef->getFlags();
    // This also runs for a fetch made by connection(), so a failure there stops the notifier too.
    if (!fetched) {
        stopNotifier();
        throw Error::unableToGetInitialFlags();
    }
    // Storing comes before reporting because the report calls connection() on this same queue;
    // with flags present it does not sync again.
    if (storeFlags(*fetched))
        reportReachabilityChange();
}

void Reachability::flagsChanged(Flags flags)
{
    if (storeFlags(flags))
        reportReachabilityChange();
}

void Reachability::reportReachabilityChange()
{
    // The closure is chosen now, from the flags just stored. One set before the main queue gets
    // its turn is not used for this change.
    Closure closure = connection() != ConnectionType::none ? whenReachable() : whenUnreachable();
    std::weak_ptr<Reachability> weakSelf = weak_from_this();
    Dispatch::Queue::main()->async([weakSelf, closure = std::move(closure)] {
        // If the object is gone by now, neither the closure nor the notification goes out.
        auto self = weakSelf.lock();
        if (!self)
            return;
        Dispatch::MainActor::preconditionIsolated();
        if (closure)
            closure(*self);
        // The closure runs before the observers hear of the change. The center is read at this
        // moment, so one set in the closure already receives this post.
        self->notificationCenter().post(reachabilityChangedNotification, self);
    });
}

} // namespace QVFrameworkCoreLogic
