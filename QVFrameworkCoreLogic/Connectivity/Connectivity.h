#pragma once

#include "Platform/Foundation/Runtime/Object.h"
#include "QVFrameworkCoreLogic/Connectivity/ConnectivityService.h"
#include "QVFrameworkCoreLogic/Connectivity/Reachability.h"

#include <memory>

namespace QVFrameworkCoreLogic {

// The connectivity service: answers from one Reachability, started at construction. Each getter
// reads the connection afresh; nothing is cached here. Without a reachability the device counts as
// offline. Thread-safe, except that the getters must not be asked on the reachability's own queue
// before its first flags arrived.
class Connectivity : public virtual ConnectivityService, public Foundation::Object {
public:
    // The shared instance, made on first use over the system's reachability and kept for the process.
    static const std::shared_ptr<Connectivity>& default_();

    // Over the system's reachability of the zero address (none when the system gives none).
    static std::shared_ptr<Connectivity> create();
    // Over a given reachability (or none); its notifier is started. A failure to start is logged and
    // otherwise ignored: the connection is then fetched on demand.
    static std::shared_ptr<Connectivity> create(std::shared_ptr<Reachability> reachability);

    const std::shared_ptr<Reachability>& reachability() const noexcept { return m_reachability; }

    ConnectionType type() const override;
    ConnectivityState state() const override;
    bool isOnline() const override;
    bool isOffline() const override;

    // The same questions of the shared instance (the platform's class-level getters).
    static ConnectionType defaultType();
    static ConnectivityState defaultState();
    static bool defaultIsOnline();
    static bool defaultIsOffline();

protected:
    explicit Connectivity(std::shared_ptr<Reachability> reachability);

private:
    const std::shared_ptr<Reachability> m_reachability;
};

} // namespace QVFrameworkCoreLogic
