/*
 * Turns reachability notifications into delegate messages. The notification serves only as a
 * signal: its content is ignored and the type is read again from the connectivity object, then
 * compared with the last one handled. The monitor registers itself on creation and leaves the
 * center on destruction.
 */
#include "QVFrameworkCoreLogic/Connectivity/ConnectivityMonitor.h"

#include "Platform/Foundation/Runtime/NotificationCenter.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"

#include <utility>

namespace QVFrameworkCoreLogic {

namespace {

// The platform's `init`: over the shared connectivity and the default notification center.
const Foundation::RuntimeClassRegistration s_connectivityMonitorRuntimeClass(
    "QVFrameworkCoreLogic.ConnectivityMonitor", [] {
        // Gives a separate monitor with its own delegates, though it shares the connectivity
        // object with default_().
        return ConnectivityMonitor::create(
            Connectivity::default_(), Foundation::NotificationCenter::defaultCenter());
    });

} // namespace

const std::shared_ptr<ConnectivityMonitor>& ConnectivityMonitor::default_()
{
    // The heap-held pointer is never deleted, so the returned reference stays valid while the
    // process exits.
    static const auto* instance = new std::shared_ptr<ConnectivityMonitor>(
        create(Connectivity::default_(), Foundation::NotificationCenter::defaultCenter()));
    return *instance;
}

std::shared_ptr<ConnectivityMonitor> ConnectivityMonitor::create(
    std::shared_ptr<Connectivity> connectivity, Foundation::NotificationCenter& center)
{
    std::shared_ptr<ConnectivityMonitor> monitor(new ConnectivityMonitor(std::move(connectivity), center));
    // Held weakly by the center; the destructor removes the registration.
    ConnectivityMonitor* observer = monitor.get();
    // Registration needs an owning pointer, which exists only after construction, so it happens
    // here and not in the constructor. The null sender means that a notification from any object
    // is heard.
    center.addObserver(
        std::static_pointer_cast<void>(monitor),
        [observer](const Foundation::Notification& notification) {
            observer->reachabilityUpdateReceivedWithNotification(notification);
        },
        reachabilityChangedNotification, nullptr);
    return monitor;
}

// m_previousType is declared before m_connectivity, so the type is read before the pointer is
// moved from. Swapping the two members in the class would read a moved-from pointer and start at
// none.
ConnectivityMonitor::ConnectivityMonitor(
    std::shared_ptr<Connectivity> connectivity, Foundation::NotificationCenter& center)
    : m_previousType(connectivity ? connectivity->type() : ConnectionType::none)
    , m_connectivity(std::move(connectivity))
    , m_center(center)
{ }

ConnectivityMonitor::~ConnectivityMonitor()
{
    // Registration and removal both convert from a ConnectivityMonitor pointer, so the address
    // matches; a pointer to a base could differ.
    m_center.removeObserver(static_cast<const void*>(this));
}

void ConnectivityMonitor::addDelegate(const std::shared_ptr<ConnectivityMonitorDelegate>& delegate)
{
    m_delegates.add(delegate);
}

void ConnectivityMonitor::removeDelegate(const std::shared_ptr<ConnectivityMonitorDelegate>& delegate)
{
    m_delegates.remove(delegate);
}

void ConnectivityMonitor::reachabilityUpdateReceivedWithNotification(const Foundation::Notification&)
{
    auto currentType = [this] { return m_connectivity ? m_connectivity->type() : ConnectionType::none; };
    ConnectionType newType = currentType();
    ConnectionType previousType = m_previousType.load(std::memory_order_acquire);
    // Flags can change while the type stays the same, so a notification with wifi before and wifi
    // now sends nothing.
    if (newType == previousType)
        return;
    for (const auto& delegate : m_delegates)
        delegate->connectivityWithChangedTo(newType, previousType);
    ConnectionType now = currentType();
    if (now != ConnectionType::none && previousType == ConnectionType::none) {
        for (const auto& delegate : m_delegates)
            delegate->connectivityWentOnline();
    } else if (now == ConnectionType::none && previousType != ConnectionType::none) {
        for (const auto& delegate : m_delegates)
            delegate->connectivityWentOffline();
    }
    // Stored last, so a delegate that asks previousType() during a message still gets the old
    // type.
    m_previousType.store(newType, std::memory_order_release);
}

} // namespace QVFrameworkCoreLogic
