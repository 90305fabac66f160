#pragma once

#include "Platform/SystemConfiguration/NetworkReachability.h"

#include <memory>
#include <optional>

namespace SystemConfiguration {

// The system's reachability of the default route on Linux, read from the kernel over rtnetlink:
// - reachable when a default route (IPv4 or IPv6, any table but the local one) runs over a link
//   that is up and running (carrier present), loopback excepted;
// - connection required when such a link is up but no default route runs over one;
// - no flags otherwise. Never cellular: the kernel does not say which link is a mobile one.
//
// getFlags asks the kernel each time. While a callback and a queue are set, a watcher thread listens
// to the kernel's link and route events and fires the callback when the flags change. Both netlink
// sockets are opened by create(), so the reference watches the network namespace of the thread
// that made it.
class NetlinkNetworkReachability final : public NetworkReachability {
public:
    // None when the kernel's routing sockets cannot be opened.
    static std::shared_ptr<NetlinkNetworkReachability> create();

    ~NetlinkNetworkReachability() override;

    std::optional<NetworkReachabilityFlags> getFlags() override;

protected:
    bool startWatching() override;
    void stopWatching() override;

private:
    struct State;
    explicit NetlinkNetworkReachability(std::unique_ptr<State> state);
    void watch();

    std::unique_ptr<State> m_state;
};

} // namespace SystemConfiguration
