#pragma once

#include "Platform/Dispatch/Queue.h"
#include "Platform/SystemConfiguration/NetworkReachability.h"
#include "QVFrameworkCoreLogic/Connectivity/ConnectionType.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace Foundation {
class NotificationCenter;
}

namespace QVFrameworkCoreLogic {

// The name of the notification a Reachability posts (on the main queue, the Reachability as its
// object) after its flags changed.
inline constexpr const char* reachabilityChangedNotification = "reachabilityChanged";

// Watches the route to one address through a reachability reference, keeps the last flags seen and
// turns them into a ConnectionType. On every change of the flags it calls the closure that fits the
// new connection and posts "reachabilityChanged", both on the main queue.
//
// The reference calls back on the Reachability's serial queue, where flags are also fetched. The
// callback holds the Reachability weakly: one released while a callback is queued is not called.
// Releasing a Reachability stops its notifier.
class Reachability : public std::enable_shared_from_this<Reachability> {
public:
    using Closure = std::function<void(Reachability&)>;
    using Flags = SystemConfiguration::NetworkReachabilityFlags;

    class Error final : public std::exception {
    public:
        struct FailedToCreateWithAddress {
            SystemConfiguration::SocketAddressIPv4 address;
        };
        struct FailedToCreateWithHostname {
            std::string hostname;
        };
        struct UnableToSetCallback { };
        struct UnableToSetDispatchQueue { };
        struct UnableToGetInitialFlags { };
        using Case = std::variant<FailedToCreateWithAddress, FailedToCreateWithHostname, UnableToSetCallback,
            UnableToSetDispatchQueue, UnableToGetInitialFlags>;

        static Error failedToCreateWithAddress(SystemConfiguration::SocketAddressIPv4 address);
        static Error failedToCreateWithHostname(std::string hostname);
        static Error unableToSetCallback();
        static Error unableToSetDispatchQueue();
        static Error unableToGetInitialFlags();

        const Case& value() const noexcept { return m_case; }
        template<class C> bool is() const noexcept { return std::holds_alternative<C>(m_case); }
        const char* what() const noexcept override { return m_description.c_str(); }

    private:
        Error(Case value, std::string description);
        Case m_case;
        std::string m_description;
    };

    // Over a given reference; the serial queue "corelogic.reachability" has the given quality of
    // service. (This dispatch library has no target queues, so none can be given.)
    static std::shared_ptr<Reachability> create(
        std::shared_ptr<SystemConfiguration::NetworkReachability> reachabilityRef, Dispatch::QoS qos);
    // Over the system's reference for the zero IPv4 address; none when the system gives none.
    static std::shared_ptr<Reachability> create(Dispatch::QoS qos = Dispatch::QoS::default_);

    ~Reachability();
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    Closure whenReachable() const;
    void setWhenReachable(Closure closure);
    Closure whenUnreachable() const;
    void setWhenUnreachable(Closure closure);
    bool allowsCellularConnection() const noexcept;
    void setAllowsCellularConnection(bool allows) noexcept;
    // Where "reachabilityChanged" is posted; the default center unless set.
    Foundation::NotificationCenter& notificationCenter() const noexcept;
    void setNotificationCenter(Foundation::NotificationCenter& center) noexcept;
    bool notifierRunning() const noexcept;
    const std::shared_ptr<SystemConfiguration::NetworkReachability>& reachabilityRef() const noexcept;
    const std::shared_ptr<Dispatch::Queue>& reachabilitySerialQueue() const noexcept;
    // The last flags seen; none until first fetched.
    std::optional<Flags> flags() const noexcept;

    // The current connection type. While no flags have been seen it fetches them on the serial
    // queue first, so it must not be asked on that queue then (it would wait for itself).
    ConnectionType connection();

    // Registers for flag changes and fetches the flags; does nothing while running. Throws
    // Error::unableToSetCallback, unableToSetDispatchQueue or unableToGetInitialFlags (the notifier
    // is then stopped).
    void startNotifier();
    void stopNotifier();
    // Fetches the flags (on the serial queue) and reports a change; stops the notifier and throws
    // Error::unableToGetInitialFlags when they cannot be had.
    void refreshFlags();
    // Calls the closure for the current connection and posts "reachabilityChanged", on the main queue.
    void reportReachabilityChange();

private:
    Reachability(
        std::shared_ptr<SystemConfiguration::NetworkReachability> reachabilityRef, Dispatch::QoS qos);
    // Stores new flags; true when they differ from the previous ones (or there were none).
    bool storeFlags(Flags flags) noexcept;
    void flagsChanged(Flags flags);

    static constexpr std::uint64_t s_present = std::uint64_t { 1 } << 32;

    mutable std::mutex m_closuresLock;
    Closure m_whenReachable;
    Closure m_whenUnreachable;
    std::atomic<bool> m_allowsCellularConnection { true };
    std::atomic<Foundation::NotificationCenter*> m_notificationCenter;
    std::atomic<bool> m_notifierRunning { false };
    const std::shared_ptr<SystemConfiguration::NetworkReachability> m_reachabilityRef;
    const std::shared_ptr<Dispatch::Queue> m_reachabilitySerialQueue;
    // The flags in the low 32 bits and s_present when there are any: read whole from any thread.
    std::atomic<std::uint64_t> m_flags { 0 };
};

} // namespace QVFrameworkCoreLogic
