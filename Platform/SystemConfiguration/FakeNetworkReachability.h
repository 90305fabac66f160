#pragma once

#include "Platform/SystemConfiguration/NetworkReachability.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>

namespace SystemConfiguration {

// A reachability reference whose flags a test sets. A change of the flags fires the callback, as the
// system's does, while a callback and a queue are set. Registrations can be made to fail.
class FakeNetworkReachability final : public NetworkReachability {
public:
    // Starts with these flags; none makes getFlags fail until flags are set.
    static std::shared_ptr<FakeNetworkReachability> create(
        std::optional<NetworkReachabilityFlags> flags = NetworkReachabilityFlags {});

    ~FakeNetworkReachability() override;

    std::optional<NetworkReachabilityFlags> getFlags() override;

    // Sets the current flags; when they differ from the previous ones (and both are present), the
    // callback fires with them.
    void setFlags(std::optional<NetworkReachabilityFlags> flags);

    void setRefusesCallback(bool refuses);
    void setRefusesDispatchQueue(bool refuses);

    // How often getFlags was asked, a callback was registered, watching was started.
    std::size_t getFlagsCount() const;
    std::size_t callbackRegistrations() const;
    std::size_t watchStarts() const;
    bool isWatching() const;

protected:
    bool acceptsCallback() override;
    bool startWatching() override;
    void stopWatching() override;

private:
    explicit FakeNetworkReachability(std::optional<NetworkReachabilityFlags> flags);

    mutable std::mutex m_mutex;
    std::optional<NetworkReachabilityFlags> m_flags;
    bool m_refusesCallback = false;
    bool m_refusesDispatchQueue = false;
    bool m_watching = false;
    std::size_t m_getFlagsCount = 0;
    std::size_t m_callbackRegistrations = 0;
    std::size_t m_watchStarts = 0;
};

} // namespace SystemConfiguration
