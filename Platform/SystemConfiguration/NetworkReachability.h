#pragma once

#include "Platform/SystemConfiguration/NetworkReachabilityFlags.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace Dispatch {
class Queue;
}

namespace SystemConfiguration {

// An IPv4 socket address as the platform's reachability interface takes it (length, family, port
// and address; port and address in network byte order).
struct SocketAddressIPv4 {
    std::uint8_t length = 16;
    std::uint8_t family = 2;
    std::uint16_t port = 0;
    std::uint32_t address = 0;

    constexpr bool operator==(const SocketAddressIPv4&) const = default;
};

// A reachability reference: the flags of one watched address, and a callback that hears of their
// changes on a dispatch queue. The callback fires only while both a callback and a queue are set;
// each firing is a block on that queue carrying the new flags. Whatever the callback needs (the
// platform's "context") is captured by the callback itself, so it lives for as long as the callback
// can fire: until it is replaced or cleared, and through every block already queued with it.
//
// Backends: the system one (createWithAddress; on Linux, the kernel's routes and links over
// rtnetlink) and FakeNetworkReachability for tests. Thread-safe.
class NetworkReachability : public std::enable_shared_from_this<NetworkReachability> {
public:
    using Callback = std::function<void(NetworkReachabilityFlags)>;

    // The system's reference for an address, or null when the system gives none. This backend
    // watches the default route, so it serves the zero address (0.0.0.0) only.
    static std::shared_ptr<NetworkReachability> createWithAddress(const SocketAddressIPv4& address);

    virtual ~NetworkReachability();
    NetworkReachability(const NetworkReachability&) = delete;
    NetworkReachability& operator=(const NetworkReachability&) = delete;

    // The current flags, fetched now; none when they cannot be determined.
    virtual std::optional<NetworkReachabilityFlags> getFlags() = 0;

    // Sets the callback (an empty one clears it). Returns whether it was accepted; on failure no
    // callback is set.
    bool setCallback(Callback callback);
    // Sets the queue the callback runs on (null clears it). Returns whether the changes can be
    // watched; on failure no queue is set.
    bool setDispatchQueue(std::shared_ptr<Dispatch::Queue> queue);

    bool hasCallback() const;
    std::shared_ptr<Dispatch::Queue> dispatchQueue() const;

protected:
    NetworkReachability() = default;

    // Queues one firing of the callback with these flags, when a callback and a queue are set.
    void deliver(NetworkReachabilityFlags flags);

    // Backend hooks, called while registrations are held still: refuse a callback, start watching
    // (false when that is impossible), stop watching. Subclasses that watch must call
    // stopWatchingForDestruction() in their destructor.
    virtual bool acceptsCallback() { return true; }
    virtual bool startWatching() { return true; }
    virtual void stopWatching() { }
    void stopWatchingForDestruction();

private:
    // Starts or stops watching to match the registrations; m_schedulingLock is held.
    bool updateWatching();

    mutable std::mutex m_schedulingLock; // orders registrations and the hooks they run
    mutable std::mutex m_lock; // guards the two registrations
    Callback m_callback;
    std::shared_ptr<Dispatch::Queue> m_queue;
    bool m_watching = false; // under m_schedulingLock
};

} // namespace SystemConfiguration
