#pragma once

#include "Platform/Foundation/Runtime/Object.h"
#include "QVFrameworkCoreLogic/Connectivity/Connectivity.h"
#include "QVFrameworkCoreLogic/Connectivity/ConnectivityMonitorService.h"
#include "QVFrameworkCoreLogic/Dispatch/WeakHashTable.h"

#include <atomic>
#include <memory>

namespace Foundation {
class NotificationCenter;
struct Notification;
} // namespace Foundation

namespace QVFrameworkCoreLogic {

// Observes "reachabilityChanged" and tells its delegates (held weakly, each listed once) when the
// connection type differs from the one it saw last: first the change, then going online (from none)
// or offline (to none). A change between two connected types gives only the change. Messages go out
// on the posting thread (the main thread), over a snapshot of the delegates, so a delegate may add
// or remove delegates from inside a message.
class ConnectivityMonitor final : public virtual ConnectivityMonitorService, public Foundation::Object {
public:
    // The shared instance over Connectivity::default_() and the default notification center, made
    // on first use and kept for the process.
    static const std::shared_ptr<ConnectivityMonitor>& default_();

    // Reads the connection of `connectivity` and observes `center`.
    static std::shared_ptr<ConnectivityMonitor> create(
        std::shared_ptr<Connectivity> connectivity, Foundation::NotificationCenter& center);

    ~ConnectivityMonitor() override;
    ConnectivityMonitor(const ConnectivityMonitor&) = delete;
    ConnectivityMonitor& operator=(const ConnectivityMonitor&) = delete;

    void addDelegate(const std::shared_ptr<ConnectivityMonitorDelegate>& delegate) override;
    void removeDelegate(const std::shared_ptr<ConnectivityMonitorDelegate>& delegate) override;

    // The type seen at the last handled change (at construction: the type then).
    ConnectionType previousType() const noexcept { return m_previousType.load(std::memory_order_acquire); }

    // The observer of "reachabilityChanged".
    void reachabilityUpdateReceivedWithNotification(const Foundation::Notification& notification);

private:
    ConnectivityMonitor(std::shared_ptr<Connectivity> connectivity, Foundation::NotificationCenter& center);

    WeakHashTable<ConnectivityMonitorDelegate> m_delegates;
    std::atomic<ConnectionType> m_previousType;
    const std::shared_ptr<Connectivity> m_connectivity;
    Foundation::NotificationCenter& m_center;
};

} // namespace QVFrameworkCoreLogic
